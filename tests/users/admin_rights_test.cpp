/*
 * Checks is_administrator_now and confirm_admin_password against a users store. Both read the
 * signed-in user's group and password hash from the store at each call, not from the session.
 * FakePrompts hands out scripted answers in order and records the captions and warnings, so each
 * test sees whether a password was asked for and what was shown.
 */
#include <gtest/gtest.h>

#include "users/admin_rights.h"
#include "users_test_support.h"

using namespace users;
using namespace users_test;

// The group is read from the store at each check: a demotion or a deletion
// during the run takes the rights away at once.
TEST(AdminRights, ADemotedOrDeletedAdministratorLosesTheRightsAtOnce) {
  UsersStore s;
  ASSERT_GT(s.add_user("ewa", "Nowak Ewa", "e", "Admin"), 0);
  ASSERT_TRUE(s.sign_in("ewa", "e"));
  EXPECT_TRUE(is_administrator_now(&s.db()));

  const qint64 ewa = s.user_id("ewa");
  // Moving her to the User group takes the rights away while the session is still open, and
  // confirm_admin_password then does not even ask.
  ASSERT_TRUE(s.db().update_field(store::AuthUser(), ewa, u"GroupRights", s.group_id("User")));
  EXPECT_FALSE(is_administrator_now(&s.db()));
  FakePrompts prompts;
  prompts.passwords = {QStringLiteral("e")};
  EXPECT_FALSE(confirm_admin_password(&s.db(), prompts));
  EXPECT_TRUE(prompts.password_captions.isEmpty());

  ASSERT_TRUE(s.db().update_field(store::AuthUser(), ewa, u"GroupRights", kAdminGroupId));
  EXPECT_TRUE(is_administrator_now(&s.db()));
  ASSERT_TRUE(s.db().delete_record(store::AuthUser(), ewa));
  EXPECT_FALSE(is_administrator_now(&s.db()));
  // Without a store, nobody is an administrator.
  EXPECT_FALSE(is_administrator_now(nullptr));
}

TEST(AdminRights, ConfirmAdminPasswordTable) {
  struct Case {
    const char* what;
    const char* signed_in;
    std::optional<QString> typed;
    bool confirmed;
    bool asked;
    QStringList warnings;
  };
  const Case cases[] = {
      {"own password", "ewa", QStringLiteral("e"), true, true, {}},
      {"cancelled", "ewa", std::nullopt, false, true, {}},
      {"wrong password", "ewa", QStringLiteral("E"), false, true, {"Złe hasło!"}},
      {"another administrator's password", "ewa", kAdminPassword, false, true, {"Złe hasło!"}},
      {"not an administrator: nothing asked", "jan", QStringLiteral("j"), false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsersStore s;
    ASSERT_GT(s.add_user("ewa", "Nowak Ewa", "e", "Admin"), 0);
    ASSERT_GT(s.add_user("jan", "Jan", "j", "User"), 0);
    // Signs in with the matching password, 'e' for ewa and 'j' for jan, chosen by the login's
    // first letter.
    ASSERT_TRUE(s.sign_in(c.signed_in, QString::fromUtf8(*c.signed_in == 'e' ? "e" : "j")));
    FakePrompts prompts;
    // One scripted answer per case, where nullopt is the cancelled prompt.
    prompts.passwords = {c.typed};
    EXPECT_EQ(confirm_admin_password(&s.db(), prompts), c.confirmed);
    EXPECT_EQ(prompts.password_captions, c.asked ? QStringList{"Hasło administratora"} : QStringList{});
    EXPECT_EQ(prompts.warnings, c.warnings);
  }
}

// The password changed in the users dialog is the one asked for next.
TEST(AdminRights, ConfirmationReadsTheStoredPasswordNotTheSession) {
  UsersStore s;
  ASSERT_TRUE(s.sign_in("Admin", kAdminPassword));
  ASSERT_TRUE(
      s.db().update_field(store::AuthUser(), s.user_id("Admin"), u"PasswordHashHexa", store::password_hash("nowe")));
  FakePrompts prompts;
  prompts.passwords = {kAdminPassword, QStringLiteral("nowe")};
  // The answers are used in order: the old password fails once the stored hash has changed, and
  // the new one then succeeds.
  EXPECT_FALSE(confirm_admin_password(&s.db(), prompts));
  EXPECT_TRUE(confirm_admin_password(&s.db(), prompts));
}
