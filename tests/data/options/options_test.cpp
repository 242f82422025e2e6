/*
 * Checks Options, which loads the stored options row through OptionsStoreAccess callbacks, reads
 * and sets members of its JSON text and saves it back. FakeOptionsStore keeps that row in memory
 * and counts updates. Getters give stored values only after wczytaj_opc has loaded a row, and
 * zapisz_opc writes only a document that loaded as a JSON object.
 */
#include <gtest/gtest.h>

#include "data/options/options.h"

namespace {

// The options row kept in memory, as the options store would keep it.
struct FakeOptionsStore {
  // Empty until add is called, or until a test stores a row directly.
  std::optional<OptionsRow> row;
  int updates = 0;

  OptionsStoreAccess access() {
    OptionsStoreAccess a;
    a.find_opc = [this] { return row; };
    a.add = [this](const OptionsRow& r) -> std::optional<qint64> {
      row = r;
      // add stamps id 7 on the kept copy and returns it, so the test can see that the saved row
      // carries the new id.
      row->id = 7;
      return 7;
    };
    // Counted so the damaged-document test can check that no write took place.
    a.update = [this](const OptionsRow& r) {
      ++updates;
      row = r;
      return true;
    };
    return a;
  }
};

TEST(Options, NewStoreGetsAnEmptyObjectAndKeepsWhatIsSet) {
  FakeOptionsStore store;
  Options opc;
  // With no stored row, loading adds one named "opc" whose text is an empty object.
  opc.wczytaj_opc(store.access());
  ASSERT_TRUE(store.row.has_value());
  EXPECT_EQ(store.row->nazwa, "opc");
  EXPECT_EQ(store.row->opc_json, "{}");
  EXPECT_EQ(opc.get_opc_str("dir", "/docs"), "/docs");

  EXPECT_TRUE(opc.set_opc_int("aztec_skaner_reg", 1));
  EXPECT_TRUE(opc.set_opc_str("dir", "/tmp/x"));
  EXPECT_TRUE(opc.zapisz_opc());
  EXPECT_EQ(store.row->id, 7);
  // Members are saved in the order they were first set.
  EXPECT_EQ(store.row->opc_json, R"({"aztec_skaner_reg":1,"dir":"/tmp/x"})");

  Options again;
  again.wczytaj_opc(store.access());
  EXPECT_EQ(again.get_opc_str("aztec_skaner_reg", ""), "1");
  EXPECT_EQ(again.get_opc_int("aztec_skaner_reg", 0), 1);
  EXPECT_EQ(again.get_opc_str("dir", ""), "/tmp/x");
}

// A stored text that is no JSON object reads as defaults, and saving must
// not replace it with the empty text.
TEST(Options, DamagedDocumentIsNeitherChangedNorOverwritten) {
  // None of these texts is a JSON object: loading still succeeds, setters are ignored, saving
  // returns false and the stored text stays as it was.
  for (const char* stored : {"[1,2]", "{\"dir\":", "", "null"}) {
    FakeOptionsStore store;
    store.row = OptionsRow{3, QStringLiteral("opc"), QString::fromUtf8(stored)};
    Options opc;
    opc.wczytaj_opc(store.access());
    EXPECT_TRUE(opc.loaded()) << stored;
    EXPECT_EQ(opc.get_opc_str("dir", "def"), "def") << stored;
    EXPECT_TRUE(opc.set_opc_str("dir", "/tmp")) << stored;
    EXPECT_EQ(opc.get_opc_str("dir", "def"), "def") << stored;
    EXPECT_FALSE(opc.zapisz_opc()) << stored;
    EXPECT_EQ(store.updates, 0) << stored;
    EXPECT_EQ(store.row->opc_json, QString::fromUtf8(stored)) << stored;
  }
}

TEST(Options, WithoutAStoreGettersGiveDefaultsAndNothingIsWritten) {
  Options opc;
  // With nothing loaded, getters give the default and setters report success but keep nothing.
  EXPECT_EQ(opc.get_opc_int("aztec_skaner_reg", 5), 5);
  EXPECT_TRUE(opc.set_opc_str("dir", "/tmp"));
  EXPECT_EQ(opc.get_opc_str("dir", "def"), "def");
  EXPECT_FALSE(opc.zapisz_opc());
}

}  // namespace
