/*
 * Drives the user dialog's OK handler, BitBtn1Click, against a real store and a scripted
 * FakePrompts, and checks both what it shows and what it writes. Each table case builds a fresh
 * store with Admin signed in and three more users, then loads a UsersList so the dialog has a user
 * table to check uniqueness against. It then runs OK on a filled UserForm. The outcome is judged
 * by the return value, the single warning shown, whether the repeat-password box was asked and the
 * change in the user count. Stored cases are also checked by reopening the store and signing in
 * with the expected password. Further tests cover writes the store itself refuses and what
 * wczytaj_dane puts in the form.
 */
#include <gtest/gtest.h>

#include "users/user_edit.h"
#include "users/user_texts.h"
#include "users/users_list.h"
#include "users_test_support.h"

using namespace users;
using namespace users_test;

namespace {

// One row of the OK-check table; form holds the display name, login, password and status as typed,
// in that order.
struct Case {
  const char* what;
  bool second_admin;   // "ewa" is an administrator too
  const char* edited;  // login of the edited user; empty for a new one
  UserForm form;
  std::vector<std::optional<QString>> repeats;  // answers of the repeat box
  QString warning;                              // the one warning expected; empty: none
  bool stored;
  // In this table only administrator cases with a non-empty password that pass every earlier check
  // reach the repeat box.
  bool asked_repeat;
};

QString u8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// The OK button's checks run in a fixed order; the first that fails is the
// one the agent reads, and only a run that passes them all stores the user.
TEST(UserEditOk, ChecksInTheirOrder) {
  // The warning expected whenever the last administrator would lose that status.
  const QString no_other_admin = u8(kAdminRemainsText);
  // clang-format off
  const Case cases[] = {
      {"the only administrator made a user", false, "Admin", {"Admin", "Admin", "", kStatusUser}, {},
       no_other_admin, false, false},
      {"an administrator made a user while another remains", true, "Admin", {"Admin", "Admin", "", kStatusUser},
       {}, {}, true, false},
      {"login differing only by letter case", false, "", {"Inny Jan", "JAN", "x", kStatusUser}, {},
       login_used_text("JAN"), false, false},
      {"login of blanks only, shown between the quotes", false, "", {"Ktoś", "   ", "", kStatusUser}, {},
       login_used_text("   "), false, false},
      {"name used, letter case aside", false, "", {"KOWALSKI JAN", "jan2", "", kStatusUser}, {},
       name_used_text("KOWALSKI JAN"), false, false},
      {"blank at both ends: the trailing one is told", false, "", {"Ktoś", " nowy ", "", kStatusUser}, {},
       u8(kTrailingSpaceText), false, false},
      {"leading blank", false, "", {"Ktoś", " nowy", "", kStatusUser}, {}, u8(kLeadingSpaceText), false, false},
      {"several fail: the administrator check comes first", false, "Admin",
       {"Kowalski Jan", " x ", "", kStatusUser}, {}, no_other_admin, false, false},
      {"several fail: uniqueness before blanks", false, "", {"Kowalski Jan", "nowy ", "", kStatusUser}, {},
       name_used_text("Kowalski Jan"), false, false},
      {"new administrator without a password", false, "", {"Ktoś", "nowy", "", kStatusAdministrator}, {},
       u8(kEmptyAdminPasswordText), false, false},
      {"user with an empty password made administrator without one", false, "ola",
       {"Ola", "ola", "", kStatusAdministrator}, {}, u8(kEmptyAdminPasswordText), false, false},
      {"new user given the password sign-in refuses", false, "", {"Ktoś", "nowy", "plovrak", kStatusUser}, {},
       u8(kRefusedPasswordText), false, false},
      {"the only administrator given the password sign-in refuses, before its repeat", false, "Admin",
       {"Administrator", "Admin", "plovrak", kStatusAdministrator}, {"plovrak"}, u8(kRefusedPasswordText), false,
       false},
      {"repeat of the password cancelled", false, "", {"Ktoś", "nowy", "p", kStatusAdministrator}, {std::nullopt},
       {}, false, true},
      {"repeat of the password differs", false, "", {"Ktoś", "nowy", "p", kStatusAdministrator}, {"P"},
       u8(kPasswordsDifferText), false, true},
      {"new administrator", false, "", {"Ktoś", "nowy", "p", kStatusAdministrator}, {"p"}, {}, true, true},
      {"new user with an empty password", false, "", {"Ktoś", "nowy", "", kStatusUser}, {}, {}, true, false},
      {"administrator edited without a password asks nothing", false, "Admin",
       {"Administrator", "Admin", "", kStatusAdministrator}, {}, {}, true, false},
      {"user's own login and name are his", false, "jan", {"Kowalski Jan", "JAN", "nowe", kStatusUser}, {}, {},
       true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Names the case in any failure, since every case runs inside this one test.
    SCOPED_TRACE(c.what);
    // A new store per case keeps a user stored by an earlier case from making a later login or
    // name used; ola has an empty password, jan has "haslo", and ewa is an administrator only when
    // second_admin is set.
    UsersStore s;
    ASSERT_TRUE(s.sign_in("Admin", kAdminPassword));
    ASSERT_GT(s.add_user("jan", "Kowalski Jan", "haslo", "User"), 0);
    ASSERT_GT(s.add_user("ola", "Ola", "", "User"), 0);
    ASSERT_GT(s.add_user("ewa", "Nowak Ewa", "ewa1", c.second_admin ? "Admin" : "User"), 0);
    // The dialog checks uniqueness against the list's loaded user table, so the list must be read
    // before the dialog is built.
    UsersList list(&s.db(), {});
    ASSERT_TRUE(list.zaladuj_dane());
    // Counted straight from the store so that a write can be told from no write.
    const qint64 users_before = s.db().retrieve_list(store::AuthUser(), {}).size();

    // An empty edited string means a new user, which the dialog takes with id -1.
    const bool edit = *c.edited != 0;
    const qint64 id = edit ? s.user_id(c.edited) : -1;
    UserEdit dialog(&s.db(), edit, id, &list.tuser, {});
    FakePrompts prompts;
    // Answers are handed out once each in order; with none left the box acts as Cancel.
    prompts.passwords.assign(c.repeats.begin(), c.repeats.end());
    // True means the dialog would close because the user was stored.
    const bool closed = dialog.BitBtn1Click(c.form, prompts);

    EXPECT_EQ(closed, c.stored);
    // Comparing whole lists also proves that no second warning follows the first.
    EXPECT_EQ(prompts.warnings, c.warning.isEmpty() ? QStringList{} : QStringList{c.warning});
    EXPECT_EQ(prompts.password_captions.size(), c.asked_repeat ? 1 : 0);
    if (c.asked_repeat) {
      EXPECT_EQ(prompts.password_captions.front(), u8(kRepeatPasswordCaption));
    }
    const qint64 users_after = s.db().retrieve_list(store::AuthUser(), {}).size();
    // If the store held n users, a stored new user makes n+1, while a stored edit or any refused
    // case leaves n.
    EXPECT_EQ(users_after, users_before + (c.stored && !edit ? 1 : 0));
    if (!c.stored) continue;

    // What was stored signs in at the next start, with the status chosen.
    const qint64 stored_id = dialog.id();
    // id() gives the row written, for a new user as well as an edited one.
    EXPECT_GT(stored_id, 0);
    s.reopen();
    const std::optional<store::Record> user = s.db().retrieve(store::AuthUser(), stored_id);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->text(u"LogonName"), c.form.logonname);
    EXPECT_EQ(user->text(u"DisplayName"), c.form.displayname);
    // Status maps to a group: administrator stores the Admin group's id, user the User group's id.
    EXPECT_EQ(user->integer(u"GroupRights"), s.group_id(c.form.status == kStatusAdministrator ? "Admin" : "User"));
    // An empty password on an edit keeps the old one: editing jan without one still signs in with
    // "haslo", Admin with "tajne"; a new user or ola signs in with an empty password.
    const QString expected_password = !c.form.password.isEmpty()               ? c.form.password
                                      : !edit                                  ? QString()
                                      : QString::fromUtf8(c.edited) == "Admin" ? kAdminPassword
                                      : QString::fromUtf8(c.edited) == "jan"   ? QStringLiteral("haslo")
                                                                               : QString();
    EXPECT_TRUE(s.sign_in(c.form.logonname, expected_password));
    // A typed password replaces the old one, so jan's "haslo" must stop working.
    if (edit && !c.form.password.isEmpty()) {
      EXPECT_FALSE(s.sign_in(c.form.logonname, "haslo"));
    }
  }
}

// The list is read when the users dialog opens; a login taken in the store
// since then is refused by the store itself, and the dialog must not close as
// though the user were saved.
TEST(UserEditOk, AWriteTheStoreRefusesKeepsTheDialogOpen) {
  // The list is loaded before zofia is added, so its table lacks her and only the store's own
  // refusal can catch the duplicate login.
  UsersStore s;
  UsersList list(&s.db(), {});
  ASSERT_TRUE(list.zaladuj_dane());
  ASSERT_GT(s.add_user("zofia", "Zofia Z.", "z", "User"), 0);

  UserEdit dialog(&s.db(), false, -1, &list.tuser, {});
  FakePrompts prompts;
  // The store refuses "Zofia" next to "zofia", so its rule also ignores letter case, and the
  // refusal is shown with the same login-used text as the table check.
  EXPECT_FALSE(dialog.BitBtn1Click({"Zofia Druga", "Zofia", "", kStatusUser}, prompts));
  EXPECT_EQ(prompts.warnings, QStringList{login_used_text("Zofia")});
  // id stays -1, so nothing is taken as saved.
  EXPECT_EQ(dialog.id(), -1);
  EXPECT_EQ(s.db().retrieve_list(store::AuthUser(), "DisplayName=?", {"Zofia Druga"}).size(), 0u);

  // So is an edit of a user deleted meanwhile, and a status whose group is gone.
  const qint64 jan = s.add_user("jan", "Jan", "j", "User");
  // The dialog is built while jan exists and the row is deleted only afterwards, so the save
  // targets a missing row and ends in the generic save failure.
  UserEdit gone(&s.db(), true, jan, &list.tuser, {});
  ASSERT_TRUE(s.db().delete_record(store::AuthUser(), jan));
  prompts.warnings.clear();
  EXPECT_FALSE(gone.BitBtn1Click({"Jan", "jan", "", kStatusUser}, prompts));
  EXPECT_EQ(prompts.warnings, QStringList{QString::fromUtf8(kSaveFailedText)});

  // With the User group removed, user status has no group to point at; the save fails and no row
  // for bez is left behind.
  ASSERT_TRUE(s.db().execute("DELETE FROM AuthGroup WHERE Ident='User'"));
  UserEdit orphan(&s.db(), false, -1, &list.tuser, {});
  prompts.warnings.clear();
  EXPECT_FALSE(orphan.BitBtn1Click({"Bez Grupy", "bez", "", kStatusUser}, prompts));
  EXPECT_EQ(prompts.warnings, QStringList{QString::fromUtf8(kSaveFailedText)});
  EXPECT_EQ(s.user_id("bez"), -1);
}

// wczytaj_dane fills the form from the stored row when editing and gives a new user an empty form
// with user status.
TEST(UserEditOpen, ShowsTheEditedUserWithAnEmptyPassword) {
  UsersStore s;
  const qint64 jan = s.add_user("jan", "Kowalski Jan", "haslo", "User");
  const UserForm edited = UserEdit(&s.db(), true, jan, nullptr, {}).wczytaj_dane();
  EXPECT_EQ(edited.displayname, "Kowalski Jan");
  EXPECT_EQ(edited.logonname, "jan");
  // The store keeps only a hash, so the password field starts empty; an empty password on OK then
  // keeps the old one.
  EXPECT_TRUE(edited.password.isEmpty());
  EXPECT_EQ(edited.status, kStatusUser);
  // Status is read back from the group, so Admin's row shows as administrator.
  EXPECT_EQ(UserEdit(&s.db(), true, s.user_id("Admin"), nullptr, {}).wczytaj_dane().status, kStatusAdministrator);
  const UserForm fresh = UserEdit(&s.db(), false, -1, nullptr, {}).wczytaj_dane();
  EXPECT_TRUE(fresh.logonname.isEmpty());
  EXPECT_EQ(fresh.status, kStatusUser);
}
