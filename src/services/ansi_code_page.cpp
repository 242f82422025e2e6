#include "services/ansi_code_page.h"

#include <QByteArray>

#include "data/text_routines.h"

namespace services {

namespace {

// Windows-1252 0x80..0x9F; the rest of the upper half is Latin-1. Undefined
// bytes keep their own value, as Windows maps them.
constexpr char16_t kCp1252Controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar ansi_char(unsigned char byte, int code_page) {
  if (byte < 0x80) return QChar(byte);
  if (code_page == 1252) return byte < 0xA0 ? QChar(kCp1252Controls[byte - 0x80]) : QChar(byte);
  return stream_to_text(QByteArray(1, static_cast<char>(byte))).at(0);
}

int code_page_of_charset(int charset) {
  switch (charset) {
    case 0:  // ANSI
      return 1252;
    case 238:  // Eastern European
      return 1250;
    default:
      // Symbol fonts, the default charset and the rest: the document's code page.
      return 0;
  }
}

}  // namespace services
