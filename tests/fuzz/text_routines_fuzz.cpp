// The shared text routines, which read scripts, portal lists and amounts.
#include "data/text_routines.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The text before the first U+0000 is the input, and the part after it is a separator that may
  // be empty or longer than one character.
  const QStringList parts = fuzz::parts_of(fuzz::text_of(data, size), 2);
  const QString& text = parts[0];
  const QString& separator = parts[1];

  (void)trim_spaces(text);
  (void)trim_left_spaces(text);
  (void)remove_spaces(text);
  (void)strip_nbsp_entity(text);
  (void)strip_nbsp_char(text);
  (void)equal_ignoring_ascii_case(text, separator);
  (void)digits_to_int(text);
  (void)leading_int(text);
  const double amount = parse_amount(text);
  // parse_amount drops signs, so a negative result breaks its contract.
  if (amount < 0) fuzz::broken("an amount read as negative");
  (void)polish_number_text(amount);
  (void)date_from_iso_text(text);
  (void)stream_to_text(text.toLatin1());

  // Splitting always ends and never grows the text.
  const QChar ch = separator.isEmpty() ? QChar(u'|') : separator.front();
  // last starts one above the size, so the first call only has to avoid growing the text. Every
  // later call must strictly shorten it, which also proves that the loop ends.
  QString rest = text;
  qsizetype last = rest.size() + 1;
  while (!rest.isEmpty()) {
    (void)take_token(rest, ch);
    if (rest.size() >= last) fuzz::broken("take_token did not shorten the text");
    last = rest.size();
  }
  rest = text;
  last = rest.size() + 1;
  // The same check is repeated for the string separator, including an empty one.
  while (!rest.isEmpty()) {
    (void)take_token_str(rest, separator);
    if (rest.size() >= last) fuzz::broken("take_token_str did not shorten the text");
    last = rest.size();
  }
  return 0;
}
