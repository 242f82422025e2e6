#include <gtest/gtest.h>

#include "scanning/queue_reply.h"

using scanning::parse_queue_reply;
using scanning::QueueEntry;

TEST(QueueReply, EntriesComeThreeFieldsAtATime) {
  struct Case {
    QString reply;
    std::vector<QueueEntry> entries;
  };
  const Case cases[] = {
      {"", {}},
      {"12|x|P1|13|y|P2|", {{"12", "P1"}, {"13", "P2"}}},
      {"12|x|P1", {{"12", "P1"}}},
      {"12|x|P1|13", {{"12", "P1"}, {"13", ""}}},
      {"12|x", {{"12", ""}}},
      // Only what follows a split loses its blanks; the field before keeps them.
      {"12 | x |  P1  | 13|y|P2", {{"12 ", "P1  "}, {"13", "P2"}}},
      // An error page without "|" is one entry with an empty payload.
      {"<html><body>Internal Server Error</body></html>", {{"<html><body>Internal Server Error</body></html>", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_queue_reply(c.reply), c.entries) << c.reply.toStdString();
}
