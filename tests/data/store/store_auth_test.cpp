/*
 * Checks password hashing, sign-in and group rights of a store. password_hash gives lower-case
 * SHA-256 hex, and for an empty password it equals SHA-256 of "kemo". sign_in finds a user by
 * logon name, compares hashes and on success sets the store's session user. rights::with and
 * rights::has edit and test comma-separated rights text, and set_group_rights rewrites the groups
 * only for a signed-in administrator.
 */
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include "data/store/auth.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "support/temp_folder.h"
#include "store_test_util.h"

using namespace store;
using namespace store_test;

TEST(StoreAuth, PasswordHashIsSha256OfKemoAndPassword) {
  EXPECT_TRUE(password_hash("plovrak").startsWith("4d951a65"));
  // sha256("kemo")
  EXPECT_EQ(password_hash(""), QString::fromLatin1(QCryptographicHash::hash("kemo", QCryptographicHash::Sha256).toHex()));
  // The hash is lower-case hex; 64 characters are the 32 bytes of SHA-256.
  EXPECT_EQ(password_hash("zażółć"), password_hash("zażółć").toLower());
  EXPECT_EQ(password_hash("x").size(), 64);
  EXPECT_NE(password_hash("a"), password_hash("A"));
  // The unusable marker matches nothing, not even itself; otherwise hashes_match ignores letter
  // case.
  EXPECT_FALSE(hashes_match(kUnusablePasswordHash, kUnusablePasswordHash));
  EXPECT_TRUE(hashes_match(password_hash("a").toUpper(), password_hash("a")));
}

TEST(StoreAuth, SignInTable) {
  test_support::TempFolder dir;
  // Opening with this hash leaves an Admin user (ID 1, group 1) who signs in with "tajne".
  auto db = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true, password_hash("tajne"));
  ASSERT_TRUE(db);
  Record jan(AuthUser());
  jan.set_text(u"LogonName", "Jan.Łoś");
  jan.set_text(u"DisplayName", "Łoś Jan");
  jan.set_text(u"PasswordHashHexa", password_hash(""));
  jan.set_integer(u"GroupRights", 3);
  ASSERT_GT(db->add(jan), 0);
  // A stored hash in upper case still matches.
  Record ewa(AuthUser());
  ewa.set_text(u"LogonName", "ewa");
  ewa.set_text(u"PasswordHashHexa", password_hash("Hasło1").toUpper());
  ewa.set_integer(u"GroupRights", 3);
  ASSERT_GT(db->add(ewa), 0);

  struct Case {
    const char* login;
    const char* password;
    bool ok;
    const char* logon_name;
  };
  // Logins match without letter case, Polish letters included, but not with a trailing space;
  // passwords are case-sensitive; a login shaped like an SQL injection simply finds no user.
  const Case cases[] = {
      {"Admin", "tajne", true, "Admin"},
      {"admin", "tajne", true, "Admin"},
      {"ADMIN", "tajne", true, "Admin"},
      {"Admin", "Tajne", false, ""},
      {"Admin", "", false, ""},
      {"Admin ", "tajne", false, ""},
      {"jan.łoś", "", true, "Jan.Łoś"},
      {"JAN.ŁOŚ", "", true, "Jan.Łoś"},
      {"ewa", "Hasło1", true, "ewa"},
      {"ewa", "hasło1", false, ""},
      {"Supervisor", "plovrak", false, ""},
      {"User", "plovrak", false, ""},
      {"User", "", false, ""},
      {"Supervisor", "!locked", false, ""},
      {"nikt", "tajne", false, ""},
      {"' OR '1'='1", "tajne", false, ""},
  };
  for (const Case& c : cases) {
    const bool ok = sign_in(*db, QString::fromUtf8(c.login), QString::fromUtf8(c.password));
    EXPECT_EQ(ok, c.ok) << c.login << " / " << c.password;
    // Each sign-in sets or clears the session, so one exists only after a successful attempt.
    EXPECT_EQ(db->session_user().has_value(), c.ok);
    if (ok) {
      // The session holds the stored logon name, not the one typed.
      EXPECT_EQ(db->session_user()->LogonName, QString::fromUtf8(c.logon_name));
    }
  }
  ASSERT_TRUE(sign_in(*db, "Admin", "tajne"));
  const SignedInUser& admin = *db->session_user();
  EXPECT_EQ(admin.ID, 1);
  EXPECT_EQ(admin.GroupRights, 1);
  EXPECT_TRUE(admin.is_admin());
  EXPECT_EQ(admin.DisplayName, "Admin");
  EXPECT_EQ(admin.PasswordHashHexa, password_hash("tajne"));
}

TEST(StoreAuth, SignInNeedsUserAuthentication) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_opc.db"), &CreateOpcjeModel, kOptionsKey);
  ASSERT_TRUE(db);
  // The options store has no user table, so every sign-in fails.
  EXPECT_FALSE(sign_in(*db, "Admin", ""));
}

TEST(StoreAuth, RightsText) {
  EXPECT_EQ(rights::with("", "own-password"), "own-password");
  // Known rights are put in a fixed order with unknown ones, such as custom, after them; adding a
  // right already present changes nothing.
  EXPECT_EQ(rights::with("sql,read", "own-password"), "read,sql,own-password");
  EXPECT_EQ(rights::with("read,custom", "write"), "read,write,custom");
  EXPECT_EQ(rights::with("read,own-password", "own-password"), "read,own-password");
  // has ignores spaces around a right and letter case.
  EXPECT_TRUE(rights::has("read, Own-Password", "own-password"));
  EXPECT_FALSE(rights::has("read", "write"));
}

TEST(StoreAuth, SetGroupRightsIsIdempotentAndOnlyForAdministrators) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true, password_hash("tajne"));
  ASSERT_TRUE(db);
  // The groups as created, for comparison after each call.
  const auto before = db->retrieve_list(AuthGroup(), "order by ID");

  // No session, then a non-administrator: nothing changes.
  EXPECT_TRUE(set_group_rights(*db));
  Record ola(AuthUser());
  ola.set_text(u"LogonName", "ola");
  ola.set_text(u"PasswordHashHexa", password_hash("o"));
  ola.set_integer(u"GroupRights", 3);
  ASSERT_GT(db->add(ola), 0);
  ASSERT_TRUE(sign_in(*db, "ola", "o"));
  EXPECT_TRUE(set_group_rights(*db));
  // Neither the call with no session nor the one by a non-administrator changed any group.
  EXPECT_EQ(db->retrieve_list(AuthGroup(), "order by ID"), before);

  ASSERT_TRUE(sign_in(*db, "Admin", "tajne"));
  ASSERT_TRUE(set_group_rights(*db));
  const auto once = db->retrieve_list(AuthGroup(), "order by ID");
  // The store holds four groups; each gains a 600 timeout and own-password while keeping its other
  // rights and Ident.
  ASSERT_EQ(once.size(), 4u);
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(once[i].integer(u"SessionTimeout"), 600);
    EXPECT_TRUE(rights::has(once[i].text(u"AccessRights"), "own-password"));
    // Every other right stays.
    for (const QString& r : before[i].text(u"AccessRights").split(','))
      EXPECT_TRUE(rights::has(once[i].text(u"AccessRights"), r));
    EXPECT_EQ(once[i].text(u"Ident"), before[i].text(u"Ident"));
  }
  // A second run leaves every group as the first run did.
  ASSERT_TRUE(set_group_rights(*db));
  EXPECT_EQ(db->retrieve_list(AuthGroup(), "order by ID"), once);
}
