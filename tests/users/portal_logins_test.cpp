#include <gtest/gtest.h>

#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "portal/slots/run_slot.h"
#include "portal/script/template_variables.h"
#include "portal/script/template_sources.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"
#include "users/portal_logins.h"

using namespace users;
using memtable::ColumnType;

namespace {

// The insurer list as the main window loads it (only the columns read here).
MemTable insurer_list(const std::vector<std::pair<std::optional<qint64>, QString>>& rows) {
  MemTable ttu;
  ttu.set_columns({{"id", ColumnType::Integer, 0}, memtable::text_column("nazwa")});
  ttu.open();
  for (const auto& [id, nazwa] : rows) {
    const int r = ttu.append_row();
    if (id) ttu.set_value(r, u"id", QVariant::fromValue(*id));
    ttu.set_value(r, u"nazwa", nazwa);
  }
  return ttu;
}

struct LoginsStore {
  test_support::TempFolder dir;
  std::unique_ptr<store::StoreSet> stores;

  LoginsStore() { reopen(); }
  void reopen() {
    stores.reset();
    stores = std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"));
    EXPECT_TRUE(stores->start_login());
  }
  store::Store& db() { return *stores->Db_login; }

  qint64 add(qint64 idtu, const QString& user, const QString& pass, qint64 wait) {
    store::Record rec(store::Pass());
    rec.set_integer(u"idtu", idtu);
    rec.set_text(u"User", user);
    rec.set_text(u"Pass", pass);
    rec.set_integer(u"Wait", wait);
    return db().add(rec);
  }
  std::vector<store::Record> rows() { return db().retrieve_list(store::Pass(), "order by ID"); }

  // Counts the updates of stored logins from now on (for this connection).
  void count_updates() {
    ASSERT_TRUE(db().execute("CREATE TEMP TABLE updates(idtu INTEGER)"));
    ASSERT_TRUE(
        db().execute("CREATE TEMP TRIGGER count_updates AFTER UPDATE ON Pass "
                     "BEGIN INSERT INTO updates VALUES (new.idtu); END"));
  }
  QList<qint64> updated() {
    QList<qint64> out;
    const auto result = db().execute_list({}, "SELECT idtu FROM updates ORDER BY rowid");
    if (result)
      for (const auto& row : result->rows) out << row[0].toLongLong();
    return out;
  }
};

const QString kLongPassword = QString(149, u'x') + QStringLiteral("ż");  // 150 characters

}  // namespace

TEST(PortalLogins, OneRowPerListedInsurerWithItsFirstStoredLogin) {
  LoginsStore s;
  s.add(7, "agent7", "p7", 3);
  s.add(7, "drugi", "p7b", 0);
  PortalLogins logins(&s.db());
  logins.FormCreate(insurer_list({{5, "Allianz"}, {std::nullopt, "HDI"}, {7, "Warta"}}));
  const MemTable& tt = logins.tt;
  ASSERT_EQ(tt.row_count(), 2);
  EXPECT_EQ(tt.text(0, u"nazwa"), "Allianz");
  EXPECT_TRUE(tt.is_null(0, u"user"));
  EXPECT_EQ(tt.integer(1, u"idtu"), 7);
  EXPECT_EQ(tt.text(1, u"user"), "agent7");
  EXPECT_EQ(tt.text(1, u"pass"), "p7");
  EXPECT_EQ(tt.integer(1, u"wait"), 3);
  EXPECT_FALSE(logins.ok);
}

// Opening and pressing OK gives every listed insurer a record, empty where
// none was stored, and leaves the stored ones exactly as they were: a long
// password is neither cut nor rewritten, the wait value stays.
TEST(PortalLogins, OkWithoutEditsCreatesOnlyMissingRecordsAndKeepsTheOthers) {
  LoginsStore s;
  const qint64 kept = s.add(7, QString(120, u'L'), kLongPassword, 4);
  s.add(99, "niewidoczny", "x", 1);
  const std::vector<store::Record> before = s.rows();

  s.count_updates();
  PortalLogins logins(&s.db());
  logins.FormCreate(insurer_list({{5, "Allianz"}, {7, "Warta"}, {8, "Link4"}}));
  EXPECT_EQ(logins.tt.text(1, u"pass"), kLongPassword);
  EXPECT_EQ(logins.changed_rows(), 0);
  ASSERT_TRUE(logins.BitBtn1Click());
  EXPECT_TRUE(logins.ok);
  EXPECT_TRUE(s.updated().isEmpty());

  s.reopen();
  const std::vector<store::Record> after = s.rows();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], before[0]);  // not written at all: its time and texts as they were
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[0].id(), kept);
  EXPECT_EQ(after[0].text(u"Pass"), kLongPassword);
  for (int i : {2, 3}) {
    EXPECT_EQ(after[i].integer(u"idtu"), i == 2 ? 5 : 8);
    EXPECT_TRUE(after[i].text(u"User").isEmpty());
    EXPECT_TRUE(after[i].text(u"Pass").isEmpty());
    EXPECT_EQ(after[i].integer(u"Wait"), 0);
  }
}

// What is saved here is what the next quote run types into the portal.
TEST(PortalLogins, SavedLoginsAreWhatTheTemplateVariablesRead) {
  LoginsStore s;
  s.add(7, "stary", "stare", 6);
  s.add(8, "bez zmian", "b", 0);
  s.count_updates();
  {
    PortalLogins logins(&s.db());
    logins.FormCreate(insurer_list({{5, "Allianz"}, {7, "Warta"}, {8, "Link4"}}));
    logins.tt.set_value(0, u"user", "agent.5");
    logins.tt.set_value(0, u"pass", kLongPassword);
    logins.tt.set_value(1, u"pass", "nowe'\"hasło");
    EXPECT_EQ(logins.changed_rows(), 2);
    ASSERT_TRUE(logins.BitBtn1Click());
    EXPECT_EQ(s.updated(), QList<qint64>{7});
  }
  s.reopen();
  MemTable quote;
  const TemplateVariables variables(template_sources_of(quote, *s.stores));
  const aa_rec slot;
  EXPECT_EQ(variables.z_bazy("%login", 5, slot), "agent.5");
  EXPECT_EQ(variables.z_bazy("%password", 5, slot), kLongPassword);
  EXPECT_EQ(variables.z_bazy("%login", 7, slot), "stary");
  EXPECT_EQ(variables.z_bazy("%password", 7, slot), "nowe'\"hasło");
  // The edited record kept its wait value.
  EXPECT_EQ(s.db().retrieve_list(store::Pass(), "idtu=?", {7}).front().integer(u"Wait"), 6);
}

// A write the store refuses leaves every record as it was: the logins are
// stored all together or not at all, and the dialog can try again.
TEST(PortalLogins, ARefusedWriteStoresNothing) {
  LoginsStore s;
  s.add(7, "stary", "stare", 6);
  const std::vector<store::Record> before = s.rows();
  ASSERT_TRUE(s.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON Pass BEGIN SELECT RAISE(ABORT, 'no'); END"));

  PortalLogins logins(&s.db());
  logins.FormCreate(insurer_list({{5, "Allianz"}, {7, "Warta"}}));
  logins.tt.set_value(0, u"user", "nowy");
  logins.tt.set_value(1, u"user", "zmieniony");
  EXPECT_FALSE(logins.BitBtn1Click());
  EXPECT_FALSE(logins.ok);
  EXPECT_EQ(s.rows(), before);

  ASSERT_TRUE(s.db().execute("DROP TRIGGER refuse"));
  EXPECT_TRUE(logins.BitBtn1Click());
  EXPECT_EQ(s.rows().size(), 2u);
}
