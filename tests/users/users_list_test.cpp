#include <gtest/gtest.h>

#include "users/user_texts.h"
#include "users/users_list.h"
#include "users_test_support.h"

using namespace users;
using namespace users_test;

namespace {

QStringList logins(const UsersList& list) {
  QStringList out;
  for (int r = 0; r < list.tuser.row_count(); ++r) out << list.tuser.text(r, u"logonname");
  return out;
}

}  // namespace

// A new store holds the accounts "Supervisor" and "User"; opening the list
// removes them and shows the rest in the store's own order, later openings
// sort by display name.
TEST(UsersList, OpeningRemovesTheBuiltInAccounts) {
  UsersStore s;
  ASSERT_GT(s.add_user("zenon", "Zenon", "z", "User"), 0);
  ASSERT_GT(s.add_user("bartek", "Bartek", "b", "User"), 0);
  {
    UsersList list(&s.db(), {});
    ASSERT_TRUE(list.FormCreate());
    EXPECT_EQ(logins(list), (QStringList{"Admin", "zenon", "bartek"}));
    EXPECT_EQ(list.current, 0);
    EXPECT_FALSE(list.ok);
  }
  UsersList again(&s.db(), {});
  ASSERT_TRUE(again.FormCreate());
  EXPECT_EQ(logins(again), (QStringList{"Admin", "bartek", "zenon"}));
  EXPECT_EQ(again.tuser.text(0, u"ident"), "Admin");
  EXPECT_EQ(status_shown(again.tuser.text(1, u"ident")), "użytkownik");
  EXPECT_EQ(status_shown(again.tuser.text(0, u"ident")), "administrator");

  // A row named "User" in both is taken for the built-in account, whatever its password.
  ASSERT_GT(s.add_user("User", "User", "moje", "User"), 0);
  UsersList third(&s.db(), {});
  ASSERT_TRUE(third.FormCreate());
  EXPECT_EQ(logins(third), (QStringList{"Admin", "zenon", "bartek"}));
}

namespace {

// Only a login and a display name both exactly "User", or both exactly
// "Supervisor", mark a built-in account; a real user whose names differ from
// them in letter case alone stays when an administrator opens the list.
struct BuiltInCase {
  const char* name;
  const char* login;
  const char* display_name;
  bool kept;
};

class UsersListBuiltIn : public ::testing::TestWithParam<BuiltInCase> {};

TEST_P(UsersListBuiltIn, OnlyTheExactNamesAreRemoved) {
  const BuiltInCase& c = GetParam();
  UsersStore s;
  {
    UsersList first(&s.db(), {});  // the store's own built-in accounts go first
    ASSERT_TRUE(first.FormCreate());
  }
  const QString login = QString::fromUtf8(c.login);
  ASSERT_GT(s.add_user(login, QString::fromUtf8(c.display_name), "haslo", "User"), 0);
  UsersList list(&s.db(), {});
  ASSERT_TRUE(list.FormCreate());
  EXPECT_EQ(logins(list).contains(login), c.kept);
  EXPECT_EQ(s.user_id(login) > 0, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UsersListBuiltIn,
    ::testing::Values(BuiltInCase{"User", "User", "User", false},
                      BuiltInCase{"Supervisor", "Supervisor", "Supervisor", false},
                      BuiltInCase{"LowerCaseUser", "user", "user", true},
                      BuiltInCase{"UpperCaseUser", "USER", "USER", true},
                      BuiltInCase{"LowerCaseSupervisor", "supervisor", "supervisor", true},
                      BuiltInCase{"LoginAndNameDifferInCase", "User", "user", true},
                      BuiltInCase{"NameAndLoginDifferInCase", "supervisor", "Supervisor", true}),
    [](const ::testing::TestParamInfo<BuiltInCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST(UsersList, DeleteRules) {
  UsersStore s;
  const qint64 jan = s.add_user("jan", "Kowalski Jan", "j", "User");
  UsersList list(&s.db(), {});
  ASSERT_TRUE(list.FormCreate());
  ASSERT_EQ(logins(list), (QStringList{"Admin", "jan"}));

  // The last administrator cannot go, and nothing is asked.
  FakePrompts prompts;
  list.current = 0;
  list.sb_scan_delClick(prompts);
  EXPECT_EQ(prompts.warnings, QStringList{QString::fromUtf8(kLastAdminDeleteText)});
  EXPECT_TRUE(prompts.questions.isEmpty());
  EXPECT_FALSE(list.ok);

  // "No" keeps the user.
  prompts = {};
  prompts.answer_yes = false;
  list.current = 1;
  list.sb_scan_delClick(prompts);
  EXPECT_EQ(prompts.questions, QStringList{"Na pewno usunąć użytkownika \"Kowalski Jan (jan)\"?"});
  EXPECT_EQ(s.user_id("jan"), jan);
  EXPECT_FALSE(list.ok);

  // With a second administrator the first may go, after the question.
  ASSERT_GT(s.add_user("ewa", "Nowak Ewa", "e", "Admin"), 0);
  ASSERT_TRUE(list.zaladuj_dane());
  prompts = {};
  list.current = 0;
  ASSERT_EQ(list.tuser.text(0, u"logonname"), "Admin");
  list.sb_scan_delClick(prompts);
  EXPECT_EQ(prompts.questions, QStringList{"Na pewno usunąć użytkownika \"Admin (Admin)\"?"});
  EXPECT_TRUE(prompts.warnings.isEmpty());
  EXPECT_TRUE(list.ok);
  EXPECT_EQ(logins(list), (QStringList{"jan", "ewa"}));
  // The row after the deleted one is current.
  EXPECT_EQ(list.tuser.text(list.current, u"logonname"), "jan");

  // A deleted user cannot sign in at the next start.
  s.reopen();
  EXPECT_FALSE(s.sign_in("Admin", kAdminPassword));
  EXPECT_TRUE(s.sign_in("ewa", "e"));
}

TEST(UsersList, ReloadKeepsTheCurrentUser) {
  UsersStore s;
  s.add_user("b", "B", "b", "User");
  s.add_user("d", "D", "d", "User");
  UsersList list(&s.db(), {});
  ASSERT_TRUE(list.FormCreate());
  list.current = 1;  // Admin, b, d in the store's order
  ASSERT_EQ(list.tuser.text(1, u"logonname"), "b");
  s.add_user("a", "A", "a", "User");
  ASSERT_TRUE(list.user_dialog_closed(true));
  EXPECT_TRUE(list.ok);
  EXPECT_EQ(list.tuser.text(list.current, u"logonname"), "b");
  list.user_dialog_closed(false);
  EXPECT_TRUE(list.ok);  // once set, it stays
}

TEST(UsersList, AListThatCannotBeReadIsClosedAndTold) {
  QStringList told;
  UsersList list(nullptr, [&](const QString& t) { told << t; });
  EXPECT_FALSE(list.FormCreate());
  EXPECT_FALSE(list.tuser.is_open());
  EXPECT_EQ(told.size(), 1);
  FakePrompts prompts;
  list.sb_scan_delClick(prompts);
  EXPECT_TRUE(prompts.questions.isEmpty());
}
