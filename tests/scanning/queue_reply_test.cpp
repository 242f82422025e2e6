#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <cstdio>

#include "data/text_routines.h"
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

namespace {

// The split as the take_token routine gives it, field by field: the reference
// the one-pass split must agree with.
std::vector<QueueEntry> split_by_take_token(const QString& reply) {
  std::vector<QueueEntry> entries;
  QString rest = reply;
  while (!rest.isEmpty()) {
    QueueEntry entry;
    entry.id = take_token(rest, u'|');
    take_token(rest, u'|');
    entry.payload = take_token(rest, u'|');
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

TEST(QueueReply, AgreesWithTakeTokenOnEveryShortReply) {
  // Every reply of up to seven characters drawn from "|", a blank and "a".
  const QString alphabet = QStringLiteral("| a");
  for (int length = 0; length <= 7; ++length) {
    int count = 1;
    for (int i = 0; i < length; ++i) count *= alphabet.size();
    for (int n = 0; n < count; ++n) {
      QString reply;
      for (int i = 0, rest = n; i < length; ++i, rest /= alphabet.size()) reply += alphabet[rest % alphabet.size()];
      ASSERT_EQ(parse_queue_reply(reply), split_by_take_token(reply)) << "'" << reply.toStdString() << "'";
    }
  }
}

// A whole mebibyte, of nothing but separators or of real-sized payloads, is
// split in one pass: milliseconds. Copying the rest for every field took half
// a minute; the bound sits far from both.
TEST(QueueReply, AMebibyteIsSplitInOnePass) {
  const qsizetype mebibyte = 1024 * 1024;
  QString payloads;
  for (int n = 0; payloads.size() < mebibyte; ++n)
    payloads += QString::number(n) + QStringLiteral("|AB12CD34EF|") + QString(4000, u'Q') + u'|';
  struct Case {
    const char* name;
    QString reply;
    size_t entries;
  };
  const Case cases[] = {
      {"separators", QString(mebibyte, u'|'), static_cast<size_t>((mebibyte + 2) / 3)},
      {"payloads", payloads, static_cast<size_t>(payloads.count(u'|') / 3)},
  };
  for (const Case& c : cases) {
    QElapsedTimer clock;
    clock.start();
    const std::vector<QueueEntry> entries = parse_queue_reply(c.reply);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(entries.size(), c.entries) << c.name;
    EXPECT_LT(elapsed, 1000) << c.name;
    std::printf("[ figures  ] a 1 MiB queue reply of %s split in %lld ms\n", c.name, static_cast<long long>(elapsed));
  }
}
