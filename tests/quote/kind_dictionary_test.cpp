/*
 * Covers the built-in vehicle-kind names and the insurer's kind dictionary. The dictionary is a
 * set of entries split by "|", each a name, a value and a comma list of codes split by "#".
 * lookup_kind_value returns the value of the first entry whose codes contain the kind as text, and
 * otherwise the built-in name. get_rodzaj_poj takes the dictionary from the insurer's Slownik_poj
 * in the store and the kind from the rodzaj_poj column.
 */
#include <gtest/gtest.h>

#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "quote/kind_dictionary.h"
#include "quote/vehicle_kinds.h"
#include "support/temp_folder.h"

// Only codes 1 to 24 have names; zero, negatives and 25 give an empty string.
TEST(VehicleKinds, NamesCodesOneToTwentyFourOnly) {
  EXPECT_EQ(quote::vehicle_type_name(1), QStringLiteral("osobowy"));
  EXPECT_EQ(quote::vehicle_type_name(4), QStringLiteral("ciężarowy pow. 3,5t"));
  EXPECT_EQ(quote::vehicle_type_name(24),
            QStringLiteral("samochód specjalny nie służący do przewozu osób i towarów"));
  EXPECT_EQ(quote::vehicle_type_name(0), QString());
  EXPECT_EQ(quote::vehicle_type_name(-3), QString());
  EXPECT_EQ(quote::vehicle_type_name(25), QString());
}

// Codes 20 and 21 follow 16, and 22 and 23 follow 18, so the combo order departs from numeric
// order while still listing all 24 codes once.
TEST(VehicleKinds, ComboListsBusesBeforeWheelchairs) {
  const auto& order = quote::vehicle_kind_combo_order();
  const std::array<int, 24> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                        13, 14, 15, 16, 20, 21, 17, 18, 22, 23, 19, 24};
  EXPECT_EQ(order, expected);
}

TEST(KindDictionary, LooksUpTheFirstMatchingEntry) {
  const struct {
    const char* dict;
    std::optional<qint64> kind;
    const char* expected;
  } cases[] = {
      {"osobowy#OS#1,2|ciężarowy#CI#3,4", 4, "CI"},
      {"osobowy#OS#1,2|ciężarowy#CI#3,4", 1, "OS"},
      {"osobowy#OS#1,2|ciężarowy#CI#3,4", 5, "samochód kempingowy"},
      {"osobowy#OS#1,2|ciężarowy#CI#3,4", std::nullopt, ""},
      {"a#X# 3|b#Y#3", 3, "X"},         // blank after a separator dropped
      {"a#X#3 ,4|b#Y#3", 3, "Y"},       // blank before a comma blocks
      {"a#X#3 |b#Y#3", 3, "X"},         // blank before "|" is harmless
      {"a#X #3", 3, "X "},              // the value keeps its trailing blank
      {"a#X#1,3|b#Y#3", 3, "X"},        // first entry wins
      {"bez separatorow|b#Y#3", 3, "Y"},
      {"bez separatorow", 2, "terenowy"},
      {"", 1, "osobowy"},
      {"a#Z#0", std::nullopt, ""},      // a null kind reads as the empty text, never "0"
      {"a#Z#1,,2", std::nullopt, "Z"},  // ... which only an empty code matches
      {"a#Z#1,,2", 0, ""},
      {"a#X#03", 3, "ciężarowy do 3,5t"},  // exact text, no numeric reading
  };
  // The blank cases trace the trimming. In "a#X# 3" the blank after "#" goes, so 3 matches X. In
  // "3 ,4" the code stays "3 ", which is not "3", so the second entry answers. Unmatched kinds
  // fall back to the built-in name, and a null kind with no empty code gives the empty text.
  for (const auto& c : cases)
    EXPECT_EQ(quote::lookup_kind_value(QString::fromUtf8(c.dict), c.kind), QString::fromUtf8(c.expected))
        << c.dict << " / " << c.kind.value_or(-1);
}

TEST(KindDictionary, GetRodzajPojReadsTheInsurersDictionary) {
  test_support::TempFolder dir;
  // The insurer row gets an id from the store, and that id is what get_rodzaj_poj looks up.
  auto db = store::Store::connect(*store::CreateTuModel(), {dir.file("serwery.db"), {}, false, {}});
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->create_missing_tables());
  store::Record tu(store::TU());
  tu.set_text(u"nazwa", QStringLiteral("Demo"));
  tu.set_text(u"Slownik_poj", QStringLiteral("osobowy#OS#1,2|ciężarowy#CI#3,4"));
  const qint64 id = db->add(tu);
  ASSERT_GT(id, 0);

  MemTable tt;
  tt.set_columns({{"rodzaj_poj", memtable::ColumnType::Integer, 0}});
  tt.open();
  tt.append_row();
  tt.set_value(0, u"rodzaj_poj", qint64(4));
  EXPECT_EQ(quote::get_rodzaj_poj(db.get(), id, tt), QStringLiteral("CI"));
  // An id with no insurer row and a missing store both fall back to the built-in name for kind 4.
  EXPECT_EQ(quote::get_rodzaj_poj(db.get(), id + 100, tt), QStringLiteral("ciężarowy pow. 3,5t"));
  EXPECT_EQ(quote::get_rodzaj_poj(nullptr, id, tt), QStringLiteral("ciężarowy pow. 3,5t"));
  tt.set_null(0, u"rodzaj_poj");
  // A null rodzaj_poj gives the empty text even though the insurer has a dictionary.
  EXPECT_EQ(quote::get_rodzaj_poj(db.get(), id, tt), QString());
}
