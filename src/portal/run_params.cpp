/*
 * Parses a slot's parameter lines into its `format_daty` and its capacity and door tables. Comment
 * lines are skipped in runs, and `read_range` writes one range entry only when its index fits the
 * table's size `N`.
 */
#include "portal/run_params.h"

#include "app/text_routines.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A bound or an index as the runner reads it: leading spaces, then digits.
std::optional<int> read_number(const QString& text) {
  const QString t = trim_left_spaces(text);
  // `isDigit` alone would let non-ASCII digits through; the `'9'` bound keeps only ASCII ones.
  if (t.isEmpty() || !t[0].isDigit() || t[0].unicode() > '9') return std::nullopt;
  return leading_int(t);
}

template <int N>
void read_range(QString rest, OneBased<zakres_rec, N>& table) {
  const std::optional<int> k = read_number(take_token(rest, '['));
  const int a = leading_int(take_token(rest, '-'));
  const int b = leading_int(take_token(rest, ']'));
  take_token(rest, '=');
  // An index that is missing or outside 1..`N` leaves the table unchanged.
  if (!k || *k < 1 || *k > N) return;
  table[*k] = zakres_rec{a, b, trim_spaces(rest)};
}

}  // namespace

void parse_params(aa_rec& slot) {
  QString text = slot.params;
  while (!text.isEmpty()) {
    QString line = take_token_str(text, kCrLf);
    while (line.startsWith(';') && !text.isEmpty()) line = take_token_str(text, kCrLf);
    // A comment as the text's last line ends the parse.
    if (line.startsWith(';')) break;

    if (line.startsWith(QStringLiteral("format_daty"))) {
      QString rest = line;
      take_token(rest, '[');
      slot.format_daty = take_token(rest, ']');
    } else if (line.startsWith(QStringLiteral("pojemnosc"))) {
      read_range(line.mid(9), slot.pojemnosc);
    } else if (line.startsWith(QStringLiteral("drzwi"))) {
      read_range(line.mid(5), slot.drzwi);
    }
  }
}
