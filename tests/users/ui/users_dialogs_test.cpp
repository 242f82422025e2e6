/*
 * Drives the users dialog, the user edit dialog and the portal logins dialog on real widgets.
 * Prompts go to FakePrompts, so questions, warnings and typed passwords are scripted and recorded.
 * UsersStore gives each test a fresh store holding the Admin account, and LoginsFixture adds a
 * logins store with two insurers and one stored login. The tests check what the views show, which
 * buttons remain, and what the store holds after OK.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "../users_test_support.h"
#include "data/memtable/memtable.h"
#include "portal/script/portal_login.h"
#include "support/program_look.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/password_delegate.h"
#include "users/ui/user_edit_dlg.h"
#include "users/ui/users_dlg.h"
#include "users/user_texts.h"

using namespace users;
using namespace users_test;

namespace {

// Only the prompts are set, and every other member of the environment stays default-constructed.
DialogEnv env_with(FakePrompts& prompts) {
  DialogEnv env;
  env.prompts = &prompts;
  return env;
}

// Reads the display text of one column for every row of the view's model.
QStringList shown_column(QTableView* view, int column) {
  QStringList out;
  for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, column).data().toString();
  return out;
}

}  // namespace

TEST(UsersDialog, ListsUsersWithTheirStatusInWords) {
  UsersStore s;
  s.add_user("jan", "Kowalski Jan", "j", "User");
  FakePrompts prompts;
  Tusers_dlg dialog(&s.db(), env_with(prompts));
  EXPECT_EQ(dialog.windowTitle(), "Użytkownicy programu");
  EXPECT_FALSE(dialog.ok());
  QAbstractItemModel* model = dialog.view_usr->model();
  const MemTable& tuser = dialog.list().tuser;
  EXPECT_TRUE(dialog.view_usr->isColumnHidden(tuser.column_index(u"id")));
  EXPECT_EQ(model->headerData(tuser.column_index(u"displayname"), Qt::Horizontal).toString(), "Nazwisko/imię");
  EXPECT_EQ(shown_column(dialog.view_usr, tuser.column_index(u"logonname")), (QStringList{"Admin", "jan"}));
  // The group is shown in words, not as its number.
  EXPECT_EQ(shown_column(dialog.view_usr, tuser.column_index(u"ident")), (QStringList{"administrator", "użytkownik"}));
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(prompts.warnings.isEmpty());

  // The delete button acts on the selected row.
  dialog.view_usr->setCurrentIndex(model->index(1, tuser.column_index(u"displayname")));
  // After the question, ok() turns true and jan's row is gone from the view.
  dialog.sb_scan_del->click();
  EXPECT_EQ(prompts.questions, QStringList{"Na pewno usunąć użytkownika \"Kowalski Jan (jan)\"?"});
  EXPECT_TRUE(dialog.ok());
  EXPECT_EQ(shown_column(dialog.view_usr, tuser.column_index(u"logonname")), QStringList{"Admin"});
}

TEST(UsersDialog, WithoutAReadableListOnlyCloseRemains) {
  FakePrompts prompts;
  QStringList toasts;
  DialogEnv env = env_with(prompts);
  env.notify = [&](const QString& t) { toasts << t; };
  // With no store, a toast and a warning appear, and only the close button stays visible.
  Tusers_dlg dialog(nullptr, env);
  EXPECT_EQ(toasts.size(), 1);
  EXPECT_EQ(prompts.warnings, QStringList{"Brak uprawnień!"});
  EXPECT_TRUE(dialog.sb_scan_dod->isHidden());
  EXPECT_TRUE(dialog.sb_scan_edit->isHidden());
  EXPECT_TRUE(dialog.sb_scan_del->isHidden());
  EXPECT_FALSE(dialog.BitBtn2->isHidden());
}

TEST(UserEditDialog, ARefusedOkKeepsTheDialogOpenAndAGoodOneStores) {
  UsersStore s;
  UsersList list(&s.db(), {});
  ASSERT_TRUE(list.FormCreate());
  FakePrompts prompts;
  Tuser_edit_dlg dialog(&s.db(), false, -1, &list.tuser, env_with(prompts));
  EXPECT_EQ(dialog.windowTitle(), "Użytkownik");
  // A new user starts in the user group.
  EXPECT_EQ(dialog.cx_grupa->currentIndex(), kStatusUser);
  EXPECT_EQ(dialog.cx_grupa->itemText(0), "administrator - pełny dostęp");
  EXPECT_EQ(dialog.cx_pass->echoMode(), QLineEdit::Password);
  dialog.btn_view->click();
  EXPECT_EQ(dialog.cx_pass->echoMode(), QLineEdit::Normal);
  dialog.btn_view->click();
  EXPECT_EQ(dialog.cx_pass->echoMode(), QLineEdit::Password);

  dialog.show();
  dialog.cx_displayname->setText("Nowak Ewa");
  // 'admin' counts as taken although the stored login is 'Admin', so the login check ignores case.
  dialog.cx_logonname->setText("admin");
  dialog.BitBtn1->click();
  EXPECT_EQ(prompts.warnings, QStringList{login_used_text("admin")});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.ok());

  dialog.cx_logonname->setText("ewa");
  dialog.cx_pass->setText("e1");
  dialog.cx_grupa->setCurrentIndex(kStatusAdministrator);
  prompts.passwords = {QStringLiteral("e1")};
  dialog.BitBtn1->click();
  EXPECT_TRUE(dialog.ok());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Reopened so that the sign-in reads what was written, not what was already held open.
  s.reopen();
  EXPECT_TRUE(s.sign_in("ewa", "e1"));
}

namespace {

struct LoginsFixture {
  UsersStore users;
  MemTable ttu;

  LoginsFixture() {
    EXPECT_TRUE(users.stores->start_login());
    ttu.set_columns({{"id", memtable::ColumnType::Integer, 0}, memtable::text_column("nazwa")});
    ttu.open();
    // Row 0 is Allianz (id 5) and row 1 is Warta (id 7). Only Warta gets a stored login below, so
    // row 1 is the row with a password.
    for (auto [id, nazwa] : {std::pair{5, "Allianz"}, std::pair{7, "Warta"}}) {
      const int r = ttu.append_row();
      ttu.set_value(r, u"id", id);
      ttu.set_value(r, u"nazwa", nazwa);
    }
    store::Record rec(store::Pass());
    rec.set_integer(u"idtu", 7);
    rec.set_text(u"User", "agent");
    rec.set_text(u"Pass", "sekret");
    EXPECT_GT(users.stores->Db_login->add(rec), 0);
  }
};

// Passes the cell's edit-role value through the password column's shown_text, which gives the
// masked or plain text the view shows.
QString shown_password(Topc_dlg& dialog, int row) {
  const int column = dialog.logins().tt.column_index(u"pass");
  return dialog.col_pass->shown_text(dialog.v->model()->index(row, column).data(Qt::EditRole).toString());
}

}  // namespace

TEST(PortalLoginsDialog, PasswordsShowOnlyAfterTheAdministratorsOwnPassword) {
  // Masked cells show the program style's password character.
  test_support::ProgramLook look;
  // The program's look sets the mask character that the expected texts use.
  ASSERT_TRUE(look.applied());
  LoginsFixture f;
  ASSERT_TRUE(f.users.sign_in("Admin", kAdminPassword));
  FakePrompts prompts;
  Topc_dlg dialog(f.users.stores->Db_login.get(), &f.users.db(), f.ttu, env_with(prompts));
  EXPECT_EQ(dialog.windowTitle(), "Ustawienia");
  const MemTable& tt = dialog.logins().tt;
  QAbstractItemModel* model = dialog.v->model();
  EXPECT_EQ(model->headerData(tt.column_index(u"pass"), Qt::Horizontal).toString(), "Hasło");
  EXPECT_TRUE(dialog.v->isColumnHidden(tt.column_index(u"wait")));
  EXPECT_TRUE(dialog.v->isColumnHidden(tt.column_index(u"idtu")));
  EXPECT_FALSE(model->flags(model->index(1, tt.column_index(u"nazwa"))) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(1, tt.column_index(u"pass"))) & Qt::ItemIsEditable);
  // Six mask characters for the six letters of 'sekret'.
  EXPECT_EQ(shown_password(dialog, 1), "******");

  struct Step {
    const char* what;
    std::optional<QString> typed;
    bool shown;
    QStringList warnings;
  };
  const Step steps[] = {
      {"cancelled", std::nullopt, false, {}},
      {"wrong password", QStringLiteral("zle"), false, {"Złe hasło!"}},
      {"own password", kAdminPassword, true, {}},
  };
  // The steps share one dialog: a cancelled or wrong answer leaves the toggle unchecked, and the
  // right one checks it.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    prompts.warnings.clear();
    prompts.passwords = {step.typed};
    dialog.btn_pass->click();
    EXPECT_EQ(dialog.passwords_shown(), step.shown);
    EXPECT_EQ(dialog.btn_pass->isChecked(), step.shown);
    EXPECT_EQ(shown_password(dialog, 1), step.shown ? "sekret" : "******");
    EXPECT_EQ(prompts.warnings, step.warnings);
  }
  // Released: masked again, without a question.
  const int asked = prompts.password_captions.size();
  dialog.btn_pass->click();
  EXPECT_FALSE(dialog.passwords_shown());
  EXPECT_EQ(prompts.password_captions.size(), asked);
}

TEST(PortalLoginsDialog, OkStoresWhatWasTyped) {
  LoginsFixture f;
  ASSERT_TRUE(f.users.sign_in("Admin", kAdminPassword));
  FakePrompts prompts;
  Topc_dlg dialog(f.users.stores->Db_login.get(), &f.users.db(), f.ttu, env_with(prompts));
  const MemTable& tt = dialog.logins().tt;
  QAbstractItemModel* model = dialog.v->model();
  // Edited through the model as the view would. Row 0 is Allianz, which has no stored login.
  ASSERT_TRUE(model->setData(model->index(0, tt.column_index(u"user")), "nowy"));
  dialog.show();
  dialog.BitBtn1->click();
  EXPECT_TRUE(dialog.ok());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Allianz now has a record with the typed user, and Warta's stored password is kept.
  EXPECT_EQ(first_portal_login_record(f.users.stores->Db_login.get(), 5)->text(u"User"), "nowy");
  EXPECT_EQ(first_portal_login_record(f.users.stores->Db_login.get(), 7)->text(u"Pass"), "sekret");
}
