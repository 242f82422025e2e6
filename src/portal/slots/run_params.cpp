/*
 * Reads a slot's parameter text line by line into its date format and its capacity and door range
 * tables; lines starting with ';' are skipped.
 */
#include "portal/slots/run_params.h"

#include "data/text_routines.h"
#include "platform/decimal_digits.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// A rest like " 3[1000-1400]=2" gives index 3, bounds 1000 and 1400 and value "2"; an index
// outside 1..size gives 0.
RangeLine read_range_line(QString rest, int size) {
  const QString index_text = trim_left_spaces(take_token(rest, u'['));
  const int a = platform::leading_signed_int(take_token(rest, u'-'));
  const int b = platform::leading_signed_int(take_token(rest, u']'));
  take_token(rest, u'=');
  // Only digits make an index: a sign or a letter first names no entry.
  const bool digit_first = !index_text.isEmpty() && platform::is_ascii_digit(index_text[0]);
  const int k = digit_first ? platform::leading_signed_int(index_text) : 0;
  return RangeLine{(k >= 1 && k <= size) ? k : 0, zakres_rec{a, b, trim_spaces(rest)}};
}

void parse_params(aa_rec& slot) {
  QString text = slot.params;
  while (!text.isEmpty()) {
    const QString line = take_token_str(text, kCrLf);
    if (line.startsWith(u';')) continue;
    // For "format_daty[yyyy-mm-dd]", the text between the brackets becomes the slot's date format.
    if (line.startsWith(QStringLiteral("format_daty"))) {
      QString rest = line;
      take_token(rest, u'[');
      slot.format_daty = take_token(rest, u']');
    } else if (line.startsWith(QStringLiteral("pojemnosc"))) {
      read_range_into(line.mid(9), slot.pojemnosc);
    } else if (line.startsWith(QStringLiteral("drzwi"))) {
      read_range_into(line.mid(5), slot.drzwi);
    }
  }
}
