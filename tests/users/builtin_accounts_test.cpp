// A quote store written by another program keeps the user tables' built-in
// accounts with their shared default password: they sign no one in, and the
// users list removes them.
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"
#include "users/users_list.h"

namespace {

const QString kAdminPassword = QStringLiteral("tajne");

// The hash as the other program computes it: SHA-256 of "kemo" and the password.
std::string foreign_hash(const char* password) {
  return QCryptographicHash::hash(QByteArray("kemo") + password, QCryptographicHash::Sha256).toHex().toStdString();
}

struct ForeignUser {
  const char* logon;
  const char* display;
  std::string hash;
  int group;
};

// Writes the quote store the way the other program leaves it, with the
// engine alone: its own schema, its groups and the given accounts.
bool write_foreign_store(const QString& path, const QString& key, const std::vector<ForeignUser>& users) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  const QByteArray k = key.toUtf8();
  bool ok = sqlite3_key(db, k.constData(), static_cast<int>(k.size())) == SQLITE_OK;
  const char* schema =
      "PRAGMA cipher_page_size = 4096;"
      "CREATE TABLE AuthGroup(ID INTEGER PRIMARY KEY AUTOINCREMENT, Ident TEXT COLLATE NOCASE UNIQUE,"
      " SessionTimeout INTEGER, AccessRights TEXT);"
      "CREATE TABLE AuthUser(ID INTEGER PRIMARY KEY AUTOINCREMENT, LogonName TEXT COLLATE NOCASE UNIQUE,"
      " DisplayName TEXT, PasswordHashHexa TEXT, GroupRights INTEGER, Data BLOB);"
      "INSERT INTO AuthGroup(Ident, SessionTimeout, AccessRights) VALUES"
      " ('Admin', 10, '47,1,0'), ('Supervisor', 60, '46,1,0'), ('User', 60, '12,1,0'), ('Guest', 60, '0,1,0');";
  ok = ok && sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                "INSERT INTO AuthUser(LogonName, DisplayName, PasswordHashHexa, GroupRights) "
                                "VALUES (?, ?, ?, ?)",
                                -1, &st, nullptr) == SQLITE_OK;
  for (const ForeignUser& u : users) {
    if (!ok) break;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, u.logon, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, u.display, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, u.hash.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, u.group);
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

QStringList logins(const users::UsersList& list) {
  QStringList out;
  for (int r = 0; r < list.tuser.row_count(); ++r) out << list.tuser.text(r, u"logonname");
  return out;
}

}  // namespace

TEST(BuiltInAccounts, AStoreOfAnotherProgramNeitherSignsThemInNorKeepsThem) {
  test_support::TempFolder dir;
  const store::StoreKeys keys = test_support::store_keys(kAdminPassword);
  const std::vector<ForeignUser> users = {
      {"Admin", "Admin", foreign_hash("tajne"), 1},
      {"Supervisor", "Supervisor", foreign_hash("plovrak"), 2},
      {"User", "User", foreign_hash("plovrak"), 3},
      {"jan", "Kowalski Jan", foreign_hash("janek"), 3},
      // Someone else's account that was given the shared password.
      {"ola", "Nowak Ola", foreign_hash("plovrak"), 3},
      // Only login and display name both exactly "User" or "Supervisor" mark a built-in account.
      {"User1", "User", foreign_hash("u1"), 3},
      {"Supervisor2", "Supervisor", foreign_hash("s1"), 3},
  };
  ASSERT_TRUE(write_foreign_store(dir.file(store::kQuoteFile), keys.quote_store_key, users));

  QStringList warnings;
  store::StoreSet stores(dir.path(), keys, [&](const QString& t) { warnings << t; });
  ASSERT_TRUE(stores.open_dane());
  store::Store& db = *stores.Db_dane;

  struct Attempt {
    const char* login;
    const char* password;
    bool ok;
  };
  const Attempt attempts[] = {
      {"Supervisor", "plovrak", false}, {"User", "plovrak", false}, {"supervisor", "plovrak", false},
      {"ola", "plovrak", false},        {"Supervisor", "zle", false}, {"jan", "janek", true},
      {"Admin", "tajne", true},         {"User1", "u1", true},
  };
  for (const Attempt& a : attempts) {
    EXPECT_EQ(store::sign_in(db, a.login, a.password), a.ok) << a.login << " / " << a.password;
    EXPECT_EQ(db.session_user().has_value(), a.ok) << a.login;
  }

  ASSERT_TRUE(store::sign_in(db, "Admin", kAdminPassword));
  users::UsersList list(&db, {});
  ASSERT_TRUE(list.FormCreate());
  // Removed, then shown in the store's own order.
  EXPECT_EQ(logins(list), (QStringList{"Admin", "jan", "ola", "User1", "Supervisor2"}));
  for (const char* gone : {"Supervisor", "User"}) {
    EXPECT_FALSE(db.one_field_value(store::AuthUser(), u"ID", "LogonName=?", {QString::fromLatin1(gone)}))
        << gone;
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
