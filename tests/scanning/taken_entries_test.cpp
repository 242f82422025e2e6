#include <gtest/gtest.h>

#include "scanning/taken_entries.h"

using scanning::QueueEntry;
using scanning::TakenEntries;

// An entry is the one taken only when both its queue id and its payload are:
// a service that numbers its queue afresh must not make a new scan look taken.
TEST(TakenEntries, AnEntryIsKnownByItsIdAndItsPayloadTogether) {
  TakenEntries taken;
  taken.add({"12", "P1"});
  struct Case {
    QueueEntry entry;
    bool taken;
  };
  const Case cases[] = {
      {{"12", "P1"}, true},
      {{"12", "P2"}, false},
      {{"13", "P1"}, false},
      {{"", ""}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(taken.contains(c.entry), c.taken) << c.entry.id.toStdString() << " " << c.entry.payload.toStdString();
}
