// The reader of HTML from outside (the update's change list, HTML invoices).
// Input: two bytes choosing the bounds, then the HTML. What it writes must
// be well-formed, hold only the elements it may write, and stay within the
// bounds however the markup nests or breaks off.
#include <QStringList>

#include "fuzz_input.h"
#include "services/html_reader.h"
#include "services/html_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  services::HtmlBounds bounds;
  // Small bounds, so that every one of them is met.
  bounds.max_table_depth = data[0] & 3;
  bounds.max_list_depth = (data[0] >> 2) & 3;
  bounds.max_table_columns = 1 + ((data[0] >> 4) & 3);
  bounds.max_elements = 1 + (data[1] & 63);
  bounds.max_text_chars = data[1] >> 6 == 0 ? 1 << 20 : 4 + 64 * (data[1] >> 6);
  bounds.max_block_chars = 1 + ((data[0] >> 6) * 16);
  const services::ReadHtml read = services::read_html(fuzz::text_of(data + 2, size - 2), bounds);

  if (read.elements > bounds.max_elements) fuzz::broken("more elements than the bound");
  if (read.text_chars > bounds.max_text_chars) fuzz::broken("more text than the bound");

  static const QStringList kWritten = {"p",  "h1", "h2", "h3",    "h4", "h5", "h6", "b",  "i", "u",
                                       "ul", "ol", "li", "table", "tr", "td", "th", "br", "hr"};
  QStringList open;
  int elements = 0;
  services::HtmlTokenizer tokens(read.html);
  for (services::HtmlToken t = tokens.next(); t.kind != services::HtmlToken::Kind::End; t = tokens.next()) {
    if (t.kind == services::HtmlToken::Kind::Text) continue;
    if (!kWritten.contains(t.name)) fuzz::broken("an element the reader may not write");
    if (t.kind == services::HtmlToken::Kind::StartTag) {
      ++elements;
      if (t.name == "br" || t.name == "hr") continue;
      open << t.name;
      if (open.count("table") > bounds.max_table_depth) fuzz::broken("tables deeper than the bound");
      if (open.count("ul") + open.count("ol") > bounds.max_list_depth) fuzz::broken("lists deeper than the bound");
    } else if (open.isEmpty() || open.takeLast() != t.name) {
      fuzz::broken("an end tag that closes nothing open");
    }
  }
  if (!open.isEmpty()) fuzz::broken("an element left open");
  // The ellipsis of a cut text is the one element beyond the bound.
  if (elements != read.elements + (read.cut ? 1 : 0)) fuzz::broken("elements written and counted differ");
  return 0;
}
