#include "services/plain_text_reader.h"

#include <gtest/gtest.h>

namespace {

struct PlainTextCase {
  const char* name;
  QString text;
  services::HtmlBounds bounds;
  QStringList lines;
};

services::HtmlBounds small_bounds() {
  services::HtmlBounds bounds;
  bounds.max_elements = 4;
  bounds.max_text_chars = 10;
  bounds.max_block_chars = 4;
  return bounds;
}

}  // namespace

// Lines as they are shown: an ordinary text keeps every line as it came
// (line ends of either kind), a long line goes on in the next paragraph, and
// a bound ends the text with an ellipsis.
TEST(PlainTextReader, KeepsLinesWithinTheBounds) {
  const QString ellipsis = QStringLiteral("\u2026");
  const PlainTextCase cases[] = {
      {"ordinary lines", "Faktura\r\nNr 1\n\nRazem", {}, {"Faktura", "Nr 1", "", "Razem"}},
      {"a last line end", "a\n", {}, {"a", ""}},
      {"a long line goes on", "abcdefghij", small_bounds(), {"abcd", "efgh", "ij"}},
      {"characters used up", "abcd\nefgh\nijkl", small_bounds(), {"abcd", "efgh", "ij", ellipsis}},
      {"lines used up", "a\nb\nc\nd\ne", small_bounds(), {"a", "b", "c", "d", ellipsis}},
      {"exactly the lines", "a\nb\nc\nd", small_bounds(), {"a", "b", "c", "d"}},
  };
  for (const PlainTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(services::read_plain_text(c.text, c.bounds), c.lines);
  }
}
