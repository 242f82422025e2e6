/*
 * Checks the unique rule on AuthUser.LogonName and AuthGroup.Ident. New values that differ from
 * stored ones only in letter case are refused, and older stores get the rule when they are opened.
 * A store that already holds repeats keeps its rows, reports the repeated column and warns once on
 * opening until the repeat is gone. Each store is opened as the quote store, with user tables and
 * an admin hash.
 */
#include <gtest/gtest.h>

#include "data/store/auth.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_set.h"
#include "store_test_util.h"
#include "support/temp_folder.h"

using namespace store;
using namespace store_test;

namespace {

std::unique_ptr<Store> open_dane(const QString& path) {
  return open_store(path, &CreateDaneModel, kQuoteKey, true, password_hash("tajne"));
}

// Adds a user whose display name equals the login, in group 3; returns the new ID, or 0 when the
// add is refused.
qint64 add_user(Store& db, const QString& login) {
  Record u(AuthUser());
  u.set_text(u"LogonName", login);
  u.set_text(u"DisplayName", login);
  u.set_text(u"PasswordHashHexa", password_hash("x"));
  u.set_integer(u"GroupRights", 3);
  return db.add(u);
}

// Counts rows by reading them all, with no where clause.
qint64 count(Store& db, const RecordType& type) { return db.retrieve_list(type, QString()).size(); }

// A store written before logins were kept unique: the indexes are dropped
// again after the tables are made.
void drop_unique_indexes(const QString& path) {
  auto db = open_dane(path);
  ASSERT_TRUE(db);
  // open_dane runs first, so the tables and both indexes exist before they are dropped.
  ASSERT_TRUE(db->execute("DROP INDEX \"AuthUser_LogonName_unique\""));
  ASSERT_TRUE(db->execute("DROP INDEX \"AuthGroup_Ident_unique\""));
}

}  // namespace

TEST(StoreUnique, LoginsAndGroupNamesAreUniqueWithoutLetterCase) {
  test_support::TempFolder dir;
  auto db = open_dane(dir.file("tu_dane_u.db"));
  ASSERT_TRUE(db);
  // A fresh store has no repeated values in its unique columns.
  EXPECT_TRUE(db->repeated_unique_columns().isEmpty());
  const qint64 users = count(*db, AuthUser());

  EXPECT_GT(add_user(*db, "Łucja"), 0);
  struct Case {
    const char* login;
    bool accepted;
  };
  // "admin", "ADMIN" and "łucja" differ from stored logins only in case, including the non-ASCII
  // capital; "Admin " has a trailing space and so counts as a new login.
  for (const Case& c : {Case{"admin", false}, Case{"ADMIN", false}, Case{"łucja", false}, Case{"Admin ", true}}) {
    EXPECT_EQ(add_user(*db, QString::fromUtf8(c.login)) > 0, c.accepted) << c.login;
  }
  // The count grows by two: Łucja and "Admin ".
  EXPECT_EQ(count(*db, AuthUser()), users + 2);

  Record g(AuthGroup());
  g.set_text(u"Ident", "user");
  // The seeded group User blocks "user" as well.
  EXPECT_EQ(db->add(g), 0);

  // An update onto another user's login is refused as well.
  Record own = db->retrieve_list(AuthUser(), "LogonName=?", {"Łucja"}).front();
  own.set_text(u"LogonName", "Supervisor");
  // Changing the login to "Supervisor", which another account holds, is refused just as an add
  // would be.
  EXPECT_FALSE(db->update(own));
}

TEST(StoreUnique, AnOlderStoreGetsTheRuleAndKeepsItsRows) {
  test_support::TempFolder dir;
  const QString path = dir.file("tu_dane_u.db");
  {
    auto db = open_dane(path);
    ASSERT_TRUE(db);
    ASSERT_GT(add_user(*db, "jan"), 0);
  }
  drop_unique_indexes(path);
  auto db = open_dane(path);
  ASSERT_TRUE(db);
  // Reopening put the dropped indexes back: the old row is kept, and JAN is now refused.
  EXPECT_TRUE(db->repeated_unique_columns().isEmpty());
  EXPECT_EQ(db->retrieve_list(AuthUser(), "LogonName=?", {"jan"}).size(), 1u);
  EXPECT_EQ(add_user(*db, "JAN"), 0);
}

TEST(StoreUnique, RepeatsInAnOlderStoreAreToldOnceAndKept) {
  test_support::TempFolder dir;
  const QString path = dir.file(QString::fromLatin1(kQuoteFile));
  {
    auto db = open_dane(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("DROP INDEX \"AuthUser_LogonName_unique\""));
    ASSERT_GT(add_user(*db, "jan"), 0);
    // With the index gone, jan and JAN both go in, which leaves a repeat.
    ASSERT_GT(add_user(*db, "JAN"), 0);
  }

  QStringList warnings;
  StoreSet set(dir.path(), {kQuoteKey, kOptionsKey, "k", password_hash("tajne")},
               [&](const QString& t) { warnings << t; });
  ASSERT_TRUE(set.open_dane());
  ASSERT_TRUE(set.open_dane());
  // Two open_dane calls give a single warning, because the second call keeps the open store.
  EXPECT_EQ(warnings, QStringList{QString::fromUtf8(kRepeatedUsersWarning)});
  Store& db = *set.Db_dane;
  EXPECT_EQ(db.repeated_unique_columns(), QStringList{"AuthUser.LogonName"});
  EXPECT_EQ(db.retrieve_list(AuthUser(), "LogonName=?", {"jan"}).size(), 2u);
  // The store stays usable: both can still sign in by their password, and
  // the group names (without repeats) got their rule.
  EXPECT_TRUE(sign_in(db, "jan", "x"));
  Record g(AuthGroup());
  g.set_text(u"Ident", "ADMIN");
  // ADMIN is refused, so the group rule came into force even though the user rule could not.
  EXPECT_EQ(db.add(g), 0);

  // Once the repeat is mended, the next opening puts the rule in force.
  Record second = db.retrieve_list(AuthUser(), "LogonName=? order by ID desc", {"jan"}).front();
  second.set_text(u"LogonName", "jan2");
  // Renaming the later jan removes the repeat.
  ASSERT_TRUE(db.update(second));
  set.close_stores();
  warnings.clear();
  ASSERT_TRUE(set.open_dane());
  EXPECT_TRUE(warnings.isEmpty());
  EXPECT_TRUE(set.Db_dane->repeated_unique_columns().isEmpty());
  // After the reopen the rule applies, and Jan2 clashes with jan2.
  EXPECT_EQ(add_user(*set.Db_dane, "Jan2"), 0);
}
