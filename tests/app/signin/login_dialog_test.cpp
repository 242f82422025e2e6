/*
 * Checks that the login dialog, built on a fresh options file, masks the password as five stars
 * for five characters, while the user field stays normal.
 */
#include "app/signin/login_dialog.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(LoginDialog, ThePasswordShowsAsStars) {
  test_support::TempFolder dir;
  Tlogowanie_dlg dialog(dir.file("opcje.ini"));
  dialog.cx_pass->setText(QStringLiteral("tajne"));
  EXPECT_EQ(dialog.cx_pass->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.cx_pass->displayText(), QStringLiteral("*****"));
  EXPECT_EQ(dialog.cx_pass->text(), QStringLiteral("tajne"));
  EXPECT_EQ(dialog.cx_user->echoMode(), QLineEdit::Normal);
}

}  // namespace
