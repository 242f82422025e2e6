/*
 * Stateless text helpers: blank-only trimming and removal, ASCII-only case mapping and comparison,
 * token splitting that consumes its input, tolerant readers for integers, amounts and dates, and a
 * Windows-1250 codec. One 128-entry table serves both directions of the codec. Every integer
 * reader goes through read_leading_digits, so its result saturates instead of overflowing.
 * parse_amount first rewrites its text into a plain ASCII number with one point and only then
 * hands it to std::from_chars, so no step depends on the process locale.
 */
#include "data/text_routines.h"

#include <QLocale>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <string>

#include "data/date_serial.h"
#include "platform/decimal_digits.h"
#include "platform/version_info.h"

namespace {

constexpr QChar kBlank = u' ';
constexpr QChar kNoBreakSpace = u'\u00A0';

using platform::is_ascii_digit;

// A run of leading digits (no sign); 0 when none. A value that would pass the
// 32-bit limit stays at the limit: page texts can hold more digits than fit.
int read_leading_digits(QStringView text) {
  // The cap passed is the int maximum, so the value from read_digits always fits and the cast
  // keeps it unchanged.
  return static_cast<int>(platform::read_digits(text, std::numeric_limits<int>::max()));
}

// Windows-1250 bytes 0x80..0xFF. Bytes the code page leaves undefined map to
// the C1 control of the same value, as Windows itself decodes them, so no
// byte is lost.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Keeps only the last "." of a copied amount: "1.234.56" (from "1.234,56")
// reads as 1234.56, so a thousands point before a decimal comma is dropped.
std::string keep_last_point(std::string digits) {
  const auto last = digits.rfind('.');
  // With no point the text is returned as it is, and a single point is kept by the loop below.
  if (last == std::string::npos) return digits;
  std::string out;
  out.reserve(digits.size());
  for (std::size_t i = 0; i < digits.size(); ++i)
    if (digits[i] != '.' || i == last) out.push_back(digits[i]);
  return out;
}

}  // namespace

QString trim_spaces(const QString& text) {
  qsizetype first = 0;
  // last starts one past the end; for an all-blank text both loops meet at first == last and mid
  // returns the empty text.
  qsizetype last = text.size();
  while (first < last && text[first] == kBlank) ++first;
  while (last > first && text[last - 1] == kBlank) --last;
  return text.mid(first, last - first);
}

QString trim_left_spaces(const QString& text) {
  qsizetype first = 0;
  while (first < text.size() && text[first] == kBlank) ++first;
  return text.mid(first);
}

QString remove_spaces(const QString& text) {
  QString out = text;
  out.remove(kBlank);
  return out;
}

QString strip_nbsp_entity(const QString& text) {
  QString out = text;
  out.remove(QStringLiteral("&nbsp;"), Qt::CaseSensitive);
  return out;
}

QString strip_nbsp_char(const QString& text) {
  QString out = text;
  out.remove(kNoBreakSpace);
  return out;
}

bool equal_ignoring_ascii_case(QStringView a, QStringView b) {
  // Lengths are compared first because the mapping below never changes a length, so texts of
  // different sizes can never match.
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    // Adding 32 maps A..Z onto a..z; every other code unit, Polish letters included, is compared
    // as it is.
    if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
    if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

namespace {

// XOR with 0x20 flips the case bit of an ASCII letter; the range [first, last] restricts it to one
// case, so a letter already in the target case and every non-ASCII character stay unchanged.
QString map_ascii_letters(const QString& text, char16_t first, char16_t last) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= first && u <= last) c = QChar(char16_t(u ^ 0x20));
  }
  return out;
}

}  // namespace

QString ascii_upper(const QString& text) { return map_ascii_letters(text, u'a', u'z'); }
QString ascii_lower(const QString& text) { return map_ascii_letters(text, u'A', u'Z'); }

QString polish_number_text(double value) {
  // The locale is built once, on the first call, and reused by every later call.
  static const QLocale polish = [] {
    QLocale l(QLocale::Polish, QLocale::Poland);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
  }();
  // Example: 1234.5 gives "1234,5" and 0.1 gives "0,1".
  return polish.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString text_before_char(const QString& text, QChar ch) {
  const qsizetype at = text.indexOf(ch);
  return at < 0 ? text : text.left(at);
}

QString take_token(QString& text, QChar ch) {
  const qsizetype at = text.indexOf(ch);
  // Without the separator the whole text becomes the token and text is emptied, so a loop that
  // takes tokens until text is empty always ends.
  if (at < 0) {
    QString whole = text;
    text.clear();
    return whole;
  }
  QString token = text.left(at);
  // Only the rest is trimmed, never the token: "a - b" with '-' gives the token "a " and leaves
  // "b".
  text = trim_spaces(text.mid(at + 1));
  return token;
}

QString text_before_str(const QString& text, const QString& separator) {
  if (separator.isEmpty()) return text;
  const qsizetype at = text.indexOf(separator, 0, Qt::CaseSensitive);
  return at < 0 ? text : text.left(at);
}

QString take_token_str(QString& text, const QString& separator) {
  // An empty separator is treated as not found because indexOf would find it at position 0,
  // leaving the text as it was and a token loop running forever.
  const qsizetype at =
      separator.isEmpty() ? -1 : text.indexOf(separator, 0, Qt::CaseSensitive);
  if (at < 0) {
    QString whole = text;
    text.clear();
    return whole;
  }
  QString token = text.left(at);
  // The rest starts after the whole separator, so a separator of several characters is skipped
  // entirely.
  text = trim_spaces(text.mid(at + separator.size()));
  return token;
}

QString digit_characters(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (is_ascii_digit(c)) digits += c;
  return digits;
}

// Digits are gathered from the whole text, so "12-34" gives 1234.
int digits_to_int(const QString& text) { return read_leading_digits(digit_characters(text)); }

int leading_int(const QString& text) { return read_leading_digits(trim_spaces(text)); }

double parse_amount(const QString& text) {
  // Both forms of no-break space are removed first; since only U+0020 is skipped below, either
  // form would otherwise end the number.
  const QString cleaned = strip_nbsp_char(strip_nbsp_entity(text));
  std::string copy;
  bool started = false;
  for (QChar c : cleaned) {
    // Because everything before the first digit is skipped, a minus sign is lost and the result is
    // never negative.
    if (!started) {
      if (!is_ascii_digit(c)) continue;
      started = true;
    }
    if (is_ascii_digit(c) || c == u'.')
      copy.push_back(static_cast<char>(c.unicode()));
    else if (c == u',')
      copy.push_back('.');
    else if (c == kBlank)
      continue;
    else
      break;
  }
  if (copy.empty()) return 0.0;
  // Example: "1 234,56 zł" builds "1234.56": the blanks are skipped, the comma becomes a point and
  // "z" ends the loop. "1.234,56" first builds "1.234.56", which keep_last_point turns into
  // "1234.56".
  copy = keep_last_point(std::move(copy));
  // std::from_chars reads "." as the decimal point whatever the process
  // locale says; strtod would stop at "." under a Polish locale.
  double value = 0.0;
  const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
  if (error != std::errc()) return 0.0;  // more digits than a double holds
  (void)end;
  return value;
}

double date_from_iso_text(const QString& text) {
  const QStringView view(text);
  // Positions are fixed, 0-based: year 0-3, month 5-6, day 8-9, as in "2019-11-12". A text too
  // short for the month or day gives 0 there, which QDate rejects, so the result is 0.
  const int year = read_leading_digits(view.mid(0, 4));
  const int month = view.size() > 5 ? read_leading_digits(view.mid(5, 2)) : 0;
  const int day = view.size() > 8 ? read_leading_digits(view.mid(8, 2)) : 0;
  const QDate date(year, month, day);
  if (year < 1 || !date.isValid()) return 0.0;
  return to_serial(date);
}

QString get_own_version() {
  // "+ 0" keeps this compiling should the build ever give fewer than four
  // version numbers: an empty component then reads as 0.
  return QStringLiteral("%1.%2.%3.%4")
      .arg(VELMARO_VERSION_MAJOR + 0)
      .arg(VELMARO_VERSION_MINOR + 0)
      .arg(VELMARO_VERSION_PATCH + 0)
      .arg(VELMARO_VERSION_TWEAK + 0);
}

// data() is the buffer's whole content, so the current read position does not matter.
QString stream_to_text(const QBuffer& stream) { return stream_to_text(stream.data()); }

QString stream_to_text(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    // Bytes below 0x80 keep their code point; every higher byte is looked up at index b - 0x80.
    text.append(b < 0x80 ? QChar(b) : QChar(kCp1250High[b - 0x80]));
  }
  return text;
}

QByteArray text_to_cp1250(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c < 0x80) {
      bytes.append(static_cast<char>(c));
      continue;
    }
    // A linear search over the 128 entries; the index found plus 0x80 is the byte, the exact
    // reverse of the lookup in stream_to_text.
    const auto* hit = std::find(std::begin(kCp1250High), std::end(kCp1250High), c);
    if (hit != std::end(kCp1250High)) {
      bytes.append(static_cast<char>(0x80 + (hit - std::begin(kCp1250High))));
      continue;
    }
    bytes.append('?');
    // Skipping the low half of a surrogate pair keeps one supplementary character to a single "?".
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
  }
  return bytes;
}

QString get_documents_dir() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
