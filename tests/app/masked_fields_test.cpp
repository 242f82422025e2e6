// Every masked field of the program shows each typed character as "*", in
// the program's skin: the login, the user dialog, the portal logins grid
// (its cells and the editor a cell opens) and the password questions. The
// style gives the one character all of them draw.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <memory>

#include "app/signin/logowanie_dlg.h"
#include "data/memtable/memtable.h"
#include "support/insurer_table_fixture.h"
#include "support/program_look.h"
#include "support/temp_folder.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/password_delegate.h"
#include "users/ui/user_edit_dlg.h"
#include "users/users_test_support.h"

namespace {

const QString kTyped = QStringLiteral("tajne1");
const QString kStars = QStringLiteral("******");

QChar password_character_of(const QWidget* field) {
  return QChar(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field));
}

// A masked field with `kTyped` in it draws "*" for each character.
void expect_stars(QLineEdit* field, const char* which) {
  SCOPED_TRACE(which);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  field->setText(kTyped);
  EXPECT_EQ(password_character_of(field), QChar(u'*'));
  EXPECT_EQ(field->displayText(), kStars);
  EXPECT_EQ(field->text(), kTyped);
}

}  // namespace

TEST(MaskedFields, EveryMaskedFieldShowsStars) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  EXPECT_EQ(QChar(qApp->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter)), QChar(u'*'));

  {
    test_support::TempFolder dir;
    Tlogowanie_dlg login(dir.file("opcje.ini"));
    login.show();  // polished in the skin
    QApplication::processEvents();
    expect_stars(login.cx_pass, "login");
  }

  users_test::UsersStore users;
  ASSERT_TRUE(users.sign_in("Admin", users_test::kAdminPassword));
  users_test::FakePrompts prompts;
  users::DialogEnv env;
  env.prompts = &prompts;
  {
    users::Tuser_edit_dlg user(&users.db(), false, -1, nullptr, env);
    user.show();
    QApplication::processEvents();
    expect_stars(user.cx_pass, "user dialog");
  }

  ASSERT_TRUE(users.stores->start_login());
  const MemTable ttu = test_support::insurer_table({"Allianz", "Warta"});
  users::Topc_dlg logins(users.stores->Db_login.get(), &users.db(), ttu, env);
  logins.show();
  QApplication::processEvents();
  const int column = logins.logins().tt.column_index(u"pass");
  const QModelIndex cell = logins.v->model()->index(1, column);
  ASSERT_TRUE(logins.v->model()->setData(cell, kTyped, Qt::EditRole));
  EXPECT_EQ(logins.col_pass->shown_text(kTyped), kStars) << "portal logins cell";
  // The editor the cell opens, while the agent types.
  logins.v->setCurrentIndex(cell);
  logins.v->edit(cell);
  QApplication::processEvents();
  expect_stars(logins.v->viewport()->findChild<QLineEdit*>(), "portal logins editor");

  // The password questions (the administrator's password, its repetition).
  QInputDialog question;
  question.setTextEchoMode(QLineEdit::Password);
  question.show();
  QApplication::processEvents();
  expect_stars(question.findChild<QLineEdit*>(), "password question");
  question.hide();
}
