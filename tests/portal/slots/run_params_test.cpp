#include <gtest/gtest.h>

#include "portal/slots/run_params.h"
#include "portal/slots/run_slot.h"

namespace {
aa_rec* slot_with(const QString& params) {
  static aa_rec slot;
  slot.reset();
  slot.params = params;
  parse_params(slot);
  return &slot;
}
}  // namespace

TEST(ParseParams, CapacityAndDoorTablesWithComments) {
  aa_rec* s = slot_with(
      "; runner lines\r\n"
      "pojemnosc1[0-1000]=1\r\n"
      ";comment between\r\n"
      "pojemnosc2[1001-1400]= 2 \r\n"
      "pojemnosc3[1401-9999]=3\r\n"
      "drzwi1[ 2-3]=3d\r\n"
      "drzwi2[4-5]=5d\r\n"
      "mar=#make\r\n"
      "format_daty[dd.mm.yyyy]");
  EXPECT_EQ(s->pojemnosc[1].i1, 0);
  EXPECT_EQ(s->pojemnosc[1].i2, 1000);
  EXPECT_EQ(s->pojemnosc[1].v, "1");
  EXPECT_EQ(s->pojemnosc[2].i1, 1001);
  EXPECT_EQ(s->pojemnosc[2].v, "2");
  EXPECT_EQ(s->pojemnosc[3].i2, 9999);
  EXPECT_EQ(s->drzwi[1].i1, 2);
  EXPECT_EQ(s->drzwi[1].v, "3d");
  EXPECT_EQ(s->drzwi[2].v, "5d");
  EXPECT_EQ(s->format_daty, "dd.mm.yyyy");
}

TEST(ParseParams, LaterLinesOverwriteAndBadIndexesAreIgnored) {
  aa_rec* s = slot_with(
      "pojemnosc1[0-1000]=1\r\n"
      "pojemnosc1[0-2000]=9\r\n"
      "pojemnosc21[0-1]=x\r\n"
      "pojemnosc0[0-1]=x\r\n"
      "pojemnoscX[0-1]=x\r\n"
      "drzwi6[1-2]=x\r\n"
      "format_daty[yyyy/mm/dd");
  EXPECT_EQ(s->pojemnosc[1].i2, 2000);
  EXPECT_EQ(s->pojemnosc[1].v, "9");
  for (int k = 2; k <= 20; ++k) EXPECT_EQ(s->pojemnosc[k].i2, 0) << k;
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(s->drzwi[k].v.isEmpty()) << k;
  // Without "]" the format is the rest of the line.
  EXPECT_EQ(s->format_daty, "yyyy/mm/dd");
}

TEST(ParseParams, EmptyAndCommentOnlyTextsLeaveDefaults) {
  EXPECT_EQ(slot_with("")->format_daty, "yyyy-mm-dd");
  EXPECT_EQ(slot_with(";a\r\n;b")->format_daty, "yyyy-mm-dd");
}

TEST(SlotTable, AaByIdLooksOnlyAtSlotsInUse) {
  auto table = std::make_unique<SlotTable>();
  table->aa[1].id = 7;
  table->aa[2].id = 9;
  table->aa[3].id = 7;
  table->aa[4].id = 11;  // a leftover of an earlier run
  table->ile_aa = 3;
  EXPECT_EQ(table->aa_by_id(7), 1);
  EXPECT_EQ(table->aa_by_id(9), 2);
  EXPECT_EQ(table->aa_by_id(11), 0);
  EXPECT_EQ(table->aa_by_id(0), 0);
  EXPECT_EQ(table->slot_of(11), nullptr);
  // Out-of-range slots read empty and writes to them are dropped.
  table->aa[30].id = 5;
  EXPECT_EQ(table->aa[30].id, 0);
}

// The parameter text and the script's own range lines read "<k>[a-b]=value"
// through one routine, so a range means the same in both places.
TEST(ReadRangeLine, IndexBoundsAndValue) {
  struct Case {
    const char* rest;
    int size;
    int index;
    int i1;
    int i2;
    const char* value;
  };
  const Case cases[] = {
      {"1[0-1000]= 1 ", 20, 1, 0, 1000, "1"},
      {" 2[ 1001-1400]=2", 20, 2, 1001, 1400, "2"},
      {"5[+4-5]=5d", 5, 5, 4, 5, "5d"},  // bounds read as the runner's integers
      {"6[1-2]=x", 5, 0, 1, 2, "x"},     // past the table
      {"0[1-2]=x", 5, 0, 1, 2, "x"},
      {"+1[1-2]=x", 5, 0, 1, 2, "x"},    // an index begins with a digit
      {"X[1-2]=x", 5, 0, 1, 2, "x"},
      {"", 5, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const RangeLine line = read_range_line(QString::fromUtf8(c.rest), c.size);
    EXPECT_EQ(line.index, c.index) << c.rest;
    EXPECT_EQ(line.entry.i1, c.i1) << c.rest;
    EXPECT_EQ(line.entry.i2, c.i2) << c.rest;
    EXPECT_EQ(line.entry.v, QString::fromUtf8(c.value)) << c.rest;
  }
}
