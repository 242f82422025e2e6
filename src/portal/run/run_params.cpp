/*
 * Reads a slot's `params` text line by line into its date format and its capacity and door range
 * tables. `read_range_line` splits one "<k>[a-b]=value" rest into an index and a range entry.
 */
#include "portal/run/run_params.h"

#include "data/text_routines.h"
#include "portal/script/script_runner_text.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// For "3[1000-1400]=abc" the index is 3, the bounds come from "1000" and "1400", and the value is
// "abc". An index outside 1..`size` gives 0.
RangeLine read_range_line(QString rest, int size) {
  const QString index_text = trim_left_spaces(take_token(rest, u'['));
  const int a = script_int(take_token(rest, u'-'));
  const int b = script_int(take_token(rest, u']'));
  take_token(rest, u'=');
  // Only digits make an index: a sign or a letter first names no entry.
  const bool digit_first = !index_text.isEmpty() && index_text[0] >= u'0' && index_text[0] <= u'9';
  const int k = digit_first ? script_int(index_text) : 0;
  return RangeLine{(k >= 1 && k <= size) ? k : 0, zakres_rec{a, b, trim_spaces(rest)}};
}

void parse_params(aa_rec& slot) {
  QString text = slot.params;
  while (!text.isEmpty()) {
    const QString line = take_token_str(text, kCrLf);
    // A comment line is dropped and the loop goes on with the next line.
    if (line.startsWith(u';')) continue;
    if (line.startsWith(QStringLiteral("format_daty"))) {
      QString rest = line;
      take_token(rest, u'[');
      slot.format_daty = take_token(rest, u']');
    } else if (line.startsWith(QStringLiteral("pojemnosc"))) {
      // `mid(9)` drops "pojemnosc" and `mid(5)` drops "drzwi", leaving "<k>[a-b]=value".
      read_range_into(line.mid(9), slot.pojemnosc);
    } else if (line.startsWith(QStringLiteral("drzwi"))) {
      read_range_into(line.mid(5), slot.drzwi);
    }
  }
}
