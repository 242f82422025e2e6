/*
 * Checks read_list, which splits a value into entries on one separator, and read_list_into, which
 * fills a slot's 1-based list array and returns how many entries it took. The cases pin down
 * trimming, unfinished endings, empty items, the capacity of each list and the optional position
 * numbering of models.
 */
#include <gtest/gtest.h>

#include <memory>

#include "portal/run/list_reader.h"
#include "portal/slots/run_slot.h"

using portal::ListEntry;
using portal::read_list;

namespace {

// Builds "t1|v1|t2|v2|...", so entry i has n "ti" and v "vi" and a capacity check can find the
// last kept entry by its number.
QString list_of(int entries, QChar separator = u'|') {
  QString text;
  for (int i = 1; i <= entries; ++i) text += QStringLiteral("t%1%2v%1%2").arg(i).arg(separator);
  return text;
}

struct ListCase {
  const char* name;
  QString value;
  QChar separator;
  int capacity;
  std::vector<std::pair<QString, QString>> expected;
};

}  // namespace

// A final item without its pair gets an empty v, with or without the closing separator. Only the
// text after each separator loses its leading blanks: the first item and all trailing blanks stay,
// giving " a " and "1 ". With capacity 0 nothing is read.
TEST(ListReader, EntriesFromTable) {
  const std::vector<ListCase> cases = {
      {"trailing separator", "a|1|b|", u'|', 256, {{"a", "1"}, {"b", ""}}},
      {"ends mid entry", "a|1|b", u'|', 256, {{"a", "1"}, {"b", ""}}},
      {"only the remainder is trimmed", " a | 1 |b|2|", u'|', 256, {{" a ", "1 "}, {"b", "2"}}},
      {"empty value", "", u'|', 256, {}},
      {"empty items", "||x||", u'|', 256, {{"", ""}, {"x", ""}}},
      {"at-sign list keeps bars", "A|B@1@C@2@", u'@', 512, {{"A|B", "1"}, {"C", "2"}}},
      {"bar list with at-signs", "a@b|1|", u'|', 512, {{"a@b", "1"}}},
      {"capacity cuts", "a|1|b|2|c|3|", u'|', 2, {{"a", "1"}, {"b", "2"}}},
      {"no capacity", "a|1|", u'|', 0, {}},
      {"polish text and nbsp", QStringLiteral("Škoda\u00a0Fabia|ż 1|"), u'|', 64,
       {{QStringLiteral("Škoda\u00a0Fabia"), QStringLiteral("ż 1")}}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ListEntry> got = read_list(c.value, c.separator, c.capacity);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].n, c.expected[i].first) << i;
      EXPECT_EQ(got[i].v, c.expected[i].second) << i;
    }
  }
}

// Each list stops at its own capacity: mar 256, mdl and wer 512, rok 150, nad, drz and pal 64. The
// arrays are indexed from 1, so the last kept entry sits at index capacity.
TEST(ListReader, CapacitiesOfTheSlotLists) {
  auto slot = std::make_unique<aa_rec>();
  EXPECT_EQ(portal::read_list_into(slot->mar, list_of(300), u'|'), 256);
  EXPECT_EQ(slot->mar[256].n, "t256");
  EXPECT_EQ(portal::read_list_into(slot->mdl, list_of(600), u'|', true), 512);
  EXPECT_EQ(slot->mdl[512].idx, 512);
  EXPECT_EQ(portal::read_list_into(slot->wer, list_of(600), u'|'), 512);
  EXPECT_EQ(slot->wer[512].v, "v512");
  EXPECT_EQ(portal::read_list_into(slot->rok, list_of(200), u'|'), 150);
  EXPECT_EQ(slot->rok[150].n, "t150");
  EXPECT_EQ(portal::read_list_into(slot->nad, list_of(100), u'|'), 64);
  EXPECT_EQ(portal::read_list_into(slot->drz, list_of(65), u'|'), 64);
  EXPECT_EQ(portal::read_list_into(slot->pal, list_of(64), u'|'), 64);
  EXPECT_EQ(portal::read_list_into(slot->poj, list_of(3), u'|'), 3);
}

// With numbering off, only the entries read change: idx and waga of entry 1 keep 77 and 5, and
// entry 3 beyond the count keeps "old". With numbering on, idx becomes the 1-based position.
TEST(ListReader, ModelsAreNumberedOnlyWhenAsked) {
  auto slot = std::make_unique<aa_rec>();
  slot->mdl[1].idx = 77;
  slot->mdl[1].waga = 5;
  slot->mdl[3].n = "old";
  EXPECT_EQ(portal::read_list_into(slot->mdl, "A@1@B@2@", u'@', false), 2);
  EXPECT_EQ(slot->mdl[1].n, "A");
  EXPECT_EQ(slot->mdl[1].idx, 77);  // the Allianz list leaves positions alone
  EXPECT_EQ(slot->mdl[1].waga, 5);  // weights are the matcher's
  EXPECT_EQ(slot->mdl[3].n, "old"); // entries after the count keep what they had
  EXPECT_EQ(portal::read_list_into(slot->mdl, "A|1|B|2|", u'|', true), 2);
  EXPECT_EQ(slot->mdl[1].idx, 1);
  EXPECT_EQ(slot->mdl[2].idx, 2);
}
