// The browser runtime of the program's start-up: it starts once the login
// dialog has drawn itself, and the main window gets it after the sign-in
// even when the agent signed in before it had started.
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <gtest/gtest.h>

#include "app/browser_runtime.h"
#include "app/browser_session.h"
#include "app/main_form.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "support/browser_test_rig.h"
#include "support/event_loop_wait.h"
#include "support/store_keys_fixture.h"

namespace {

TEST(BrowserSession, StartsOnlyOnceTheFirstWindowHasDrawnItself) {
  test_support::TempFolder& dir = browser_tests::folder_kept_until_exit();
  platform::set_program_dir(dir.path());
  BrowserSession session;
  QDialog dialog;
  session.start_after_first_paint(dialog);
  QCoreApplication::processEvents();
  EXPECT_FALSE(session.started());
  EXPECT_FALSE(QDir(BrowserRuntime::cache_folder(dir.path())).exists());

  dialog.show();
  ASSERT_TRUE(test_support::wait_until([&] { return session.started(); }, 20000));
  EXPECT_TRUE(QDir(BrowserRuntime::cache_folder(dir.path())).exists());
}

TEST(BrowserSession, AMainWindowSignedInBeforeTheRuntimeStartedStillGetsIt) {
  test_support::TempFolder& dir = browser_tests::folder_kept_until_exit();
  platform::set_program_dir(dir.path());
  BrowserSession session;
  {
    // The login dialog closed before it was ever drawn.
    QDialog dialog;
    session.start_after_first_paint(dialog);
  }
  QCoreApplication::processEvents();
  ASSERT_FALSE(session.started());

  QStringList warnings;
  auto window = std::make_unique<TMainForm>(std::make_unique<store::StoreSet>(
      dir.path(), test_support::store_keys(QStringLiteral("x")), [&](const QString& t) { warnings << t; }));
  ASSERT_TRUE(window->quote_store_open());
  session.attach(*window);
  EXPECT_TRUE(session.started());
  ASSERT_NE(window->tab_host(), nullptr);
  EXPECT_NE(window->quote_run(), nullptr);  // the quote run is put together over the tabs
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  // Pages go before their profile.
  window->close_program();
  window.reset();
}

}  // namespace
