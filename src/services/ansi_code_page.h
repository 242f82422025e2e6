#pragma once
#include <QChar>

// Windows "ANSI" code pages as rich text names them, for the bytes a document
// writes as \'hh.
namespace services {

// The character `byte` stands for in `code_page`. Windows-1252 (Western) and
// Windows-1250 (Central European) are known; any other code page is read as
// Windows-1250, the code page of the agents' machines.
QChar ansi_char(unsigned char byte, int code_page);

// The code page of a font character set number (\fcharset); 0 when it names
// none (the document's own code page then applies).
int code_page_of_charset(int charset);

}  // namespace services
