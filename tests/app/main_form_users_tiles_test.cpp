/*
 * Checks that the two administrator tiles on the main window open their dialogs for an
 * administrator, and give the refusal toast once the signed-in user has been moved to the ordinary
 * group. The fixture gives each test a window on a fresh temporary folder, signs in as Admin and
 * shows the window; its destructor closes the program. A tile click runs modally and returns only
 * when its dialog closes. So the dialog is inspected and rejected from a zero-delay timer that is
 * queued before the click.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include "app/main_form.h"
#include "app/tile_page.h"
#include "app/toast.h"
#include "data/store/auth.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/users_dlg.h"

namespace {

const QString kAdminPassword = QStringLiteral("tajne");

struct SignedInWindow {
  test_support::TempFolder dir;
  QStringList warnings;
  std::unique_ptr<TMainForm> window;

  // Warnings from both the stores and the window are collected in `warnings`, so a test can assert
  // that none came.
  SignedInWindow() {
    platform::set_program_dir(dir.path());
    auto stores = std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys(kAdminPassword),
                                                    [this](const QString& t) { warnings << t; });
    window = std::make_unique<TMainForm>(std::move(stores));
    window->show_warning = [this](const QString& t) { warnings << t; };
    EXPECT_TRUE(window->stores().open_catalogue());
    EXPECT_TRUE(store::sign_in(*window->stores().Db_dane, "Admin", kAdminPassword));
    window->show();
    QApplication::processEvents();
  }
  ~SignedInWindow() { window->close_program(); }

  store::Store& db() { return *window->stores().Db_dane; }

  // Clicks `tile`; a dialog it opens modally is handed to `look` and closed.
  void click_and_close(QToolButton* tile, const std::function<void(QWidget*)>& look) {
    // The zero-delay timer fires inside the modal dialog's event loop. Capturing `look` by
    // reference works because click() does not return until the dialog has closed.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      look(modal);
      // If no dialog is modal, or the modal widget is not a QDialog, the cast gives null and
      // nothing is rejected.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    tile->click();
  }
};

}  // namespace

TEST(MainWindowUsersTiles, AnAdministratorOpensTheUsersAndLoginsDialogs) {
  SignedInWindow f;
  QString users_caption;
  int users_rows = -1;
  f.click_and_close(f.window->tiles()->dx_users, [&](QWidget* modal) {
    auto* dialog = qobject_cast<users::Tusers_dlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    users_caption = dialog->windowTitle();
    users_rows = dialog->list().tuser.row_count();
  });
  EXPECT_EQ(users_caption, "Użytkownicy programu");
  EXPECT_EQ(users_rows, 1);  // "Admin"; the seeded accounts are gone

  QString logins_caption;
  f.click_and_close(f.window->tiles()->dxTileControl1Item1, [&](QWidget* modal) {
    auto* dialog = qobject_cast<users::Topc_dlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    logins_caption = dialog->windowTitle();
  });
  EXPECT_EQ(logins_caption, "Ustawienia");
  EXPECT_NE(f.window->stores().Db_login, nullptr);
  EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join('\n').toStdString();
}

// Demoted during the run (by another administrator, or by himself in the
// users list), the signed-in user loses the administrator's tiles at once.
TEST(MainWindowUsersTiles, ADemotedAdministratorIsRefusedAtOnce) {
  SignedInWindow f;
  EXPECT_TRUE(f.window->is_administrator());
  const std::optional<QVariant> user_group =
      f.db().one_field_value(store::AuthGroup(), u"ID", QStringLiteral("Ident=?"), {QStringLiteral("User")});
  ASSERT_TRUE(user_group);
  // The group is changed directly in the store, with no call on the window. The next line expects
  // is_administrator to see the change at once.
  ASSERT_TRUE(f.db().update_field(store::AuthUser(), f.db().session_user()->ID, u"GroupRights", *user_group));
  EXPECT_FALSE(f.window->is_administrator());
  for (QToolButton* tile : {f.window->tiles()->dx_users, f.window->tiles()->dxTileControl1Item1}) {
    f.window->toast()->show_message("", "");
    tile->click();
    EXPECT_EQ(f.window->toast()->text(), TMainForm::refusal_text());
  }
  // In the first test the logins tile opens this store; here the refusal leaves it unopened.
  EXPECT_EQ(f.window->stores().Db_login, nullptr);
}
