/*
 * Checks the store's no-case text collation and its ISO 8601 date collation, both directly through
 * the comparison functions over UTF-8 bytes and through queries on a reopened store. A store is
 * filled, closed and opened again, so that ORDER BY and = on collated columns are run on a new
 * connection.
 */
#include <gtest/gtest.h>

#include "data/store/collations.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "support/temp_folder.h"
#include "store_test_util.h"

using namespace store;
using namespace store_test;

namespace {
// The comparison takes raw bytes and their length, so both strings go to UTF-8 first.
int nocase(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  return compare_system_nocase(x.constData(), int(x.size()), y.constData(), int(y.size()));
}
// strlen gives the byte length, so both arguments must end with a NUL.
int iso(const char* a, const char* b) { return compare_iso8601(a, int(strlen(a)), b, int(strlen(b))); }
}  // namespace

TEST(StoreCollations, SystemNoCaseComparesWithoutLetterCase) {
  struct Case {
    QString a, b;
    int expected;
  };
  // Results are -1, 0 or 1; case folds for Polish letters too, but ż does not sort as z, so
  // "Zenek" comes first.
  const Case cases[] = {
      {"opc", "OPC", 0},     {"Łódź", "łÓDŹ", 0}, {"ąę", "ĄĘ", 0},  {"abc", "abd", -1},
      {"ABD", "abc", 1},     {"ab", "abc", -1},  {"", "", 0},        {"Zenek", "żaba", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(nocase(c.a, c.b), c.expected) << c.a.toStdString() << " " << c.b.toStdString();
}

TEST(StoreCollations, Iso8601ComparesAsDates) {
  // A date alone equals the same date at midnight; an empty text sorts before a date.
  EXPECT_EQ(iso("2019-11-12", "2019-11-12T00:00:00"), 0);
  EXPECT_EQ(iso("2019-11-12T10:00:00", "2019-11-12T09:59:59"), 1);
  EXPECT_EQ(iso("", "2019-01-01"), -1);
  EXPECT_EQ(iso("x", "y"), -1);
}

// Every connection registers the collations: a query on a text or date column
// with ORDER BY or a comparison would otherwise be refused.
TEST(StoreCollations, QueriesOnCollatedColumnsWorkOnEveryConnection) {
  test_support::TempFolder dir;
  const QString path = dir.file("tu_opc.db");
  {
    // The inner scope closes the first connection before the store is opened again.
    auto db = open_store(path, &CreateOpcjeModel, kOptionsKey);
    ASSERT_TRUE(db);
    for (const char* name : {"zeta", "opc", "Alfa", "łoś"}) {
      Record rec(Opcje());
      rec.set_text(u"Nazwa", QString::fromUtf8(name));
      ASSERT_GT(db->add(rec), 0);
    }
  }
  auto db = open_store(path, &CreateOpcjeModel, kOptionsKey);  // a fresh connection
  ASSERT_TRUE(db);
  auto sorted = db->execute_list({&Opcje()}, "select Nazwa from Opcje order by nazwa");
  ASSERT_TRUE(sorted) << db->last_error().toStdString();
  QStringList names;
  for (const auto& row : sorted->rows) names << row[0].toString();
  // Sorting ignores ASCII case, so Alfa comes before opc, and łoś comes after zeta.
  EXPECT_EQ(names, QStringList({"Alfa", "opc", "zeta", "łoś"}));

  // = uses the no-case collation, so "OPC" finds "opc" and "ŁOŚ" finds "łoś".
  const auto found = db->retrieve_list(Opcje(), "(nazwa=?)", {"OPC"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text(u"Nazwa"), "opc");
  EXPECT_EQ(db->retrieve_list(Opcje(), "(nazwa=?)", {"ŁOŚ"}).size(), 1u);

  auto dane = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true);
  ASSERT_TRUE(dane);
  // Rows are added out of date order, so the descending query has to compare the dates.
  for (double serial : {43781.0, 45000.5, 40000.0}) {
    Record rec(Dane());
    rec.set_date(u"data_wpr", serial);
    rec.set_text(u"nazwa", QString::number(serial));
    ASSERT_GT(dane->add(rec), 0);
  }
  auto list = dane->execute_list({&Dane()}, "select id, nazwa, data_wpr from dane order by data_wpr desc");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->row_count(), 3);
  // QString::number gives "45000.5" and "40000", the names that identify the newest and oldest
  // rows.
  EXPECT_EQ(list->rows[0][1].toString(), "45000.5");
  EXPECT_EQ(list->rows[2][1].toString(), "40000");
}
