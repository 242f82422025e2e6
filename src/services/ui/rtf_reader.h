#pragma once
#include <QString>
#include <QStringView>

class QTextDocument;

// Our own reader of rich text (RTF), for the invoices the application server
// sends. It covers what those documents use: the Windows code pages 1250 and
// 1252 (\ansicpg, \fcharset, \'hh), Unicode characters with their fallback
// (\uN, \ucN), the font and colour tables, bold, italic, underline, strike-out,
// sizes, colours, paragraph alignment, indents and spacing, tab stops, tabs,
// line and page breaks, and tables (\trowd, \cellx, \intbl, \cell, \row).
// Groups it does not know (\*, pictures, headers, the document's information)
// are passed over. Nothing in a document loads a resource or makes a link.
namespace services {

// Limits that keep a hostile or broken document from exhausting the program.
inline constexpr qsizetype kMaxRtfChars = 16 * 1024 * 1024;
inline constexpr int kMaxRtfGroupDepth = 200;
inline constexpr int kMaxRtfTableColumns = 63;

// Appends the document `rtf` at the end of `document` (normally empty), its
// lengths at the resolution Qt reads formats at (text_format_dpi). On a
// document over the limits `document` is left empty, `error` (when given)
// says why, and the result is false.
bool read_rtf(QStringView rtf, QTextDocument& document, QString* error = nullptr);

}  // namespace services
