/*
 * Splits the text at each newline, dropping a carriage return before it, and cuts each line into
 * pieces no longer than the paragraph bound. An ellipsis line ends the result once the paragraph
 * or character budget is spent.
 */
#include "services/plain_text_reader.h"

#include <algorithm>

namespace services {

QStringList read_plain_text(QStringView text, const HtmlBounds& bounds) {
  QStringList lines;
  qsizetype kept = 0;
  qsizetype start = 0;
  // The <= lets empty input, or a text ending in a newline, still give one last empty paragraph.
  while (start <= text.size()) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    QStringView line = text.mid(start, end - start);
    if (line.endsWith(u'\r')) line.chop(1);
    // A long line goes on in as many paragraphs as it needs.
    do {
      if (lines.size() >= bounds.max_elements || kept >= bounds.max_text_chars) {
        lines.append(QStringLiteral("\u2026"));
        return lines;
      }
      // Example: with a paragraph bound of 100, a 250-character line gives pieces of 100, 100 and
      // 50.
      const qsizetype take = std::min({line.size(), bounds.max_block_chars, bounds.max_text_chars - kept});
      lines.append(line.left(take).toString());
      kept += take;
      line = line.mid(take);
    } while (!line.isEmpty());
    start = end + 1;
  }
  return lines;
}

}  // namespace services
