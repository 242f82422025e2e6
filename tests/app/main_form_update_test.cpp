// The update check as the main window runs it: once, shortly after the first
// showing, against the update site the installation names; a verified
// installer that starts closes the window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "app/main_form.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/installation.h"
#include "services/installer_signature.h"
#include "services/ui/upd_dlg.h"
#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

const QString kAdminPassword = QStringLiteral("tajne");

// A signed-in main window on its own folder, with the installation pointing
// at a local update site; the installation in force before is put back.
struct UpdateWindowFixture {
  test_support::TempFolder dir;
  test_support::FakeUpdateSite site;
  test_support::Ed25519TestKey key;
  platform::Installation before = platform::installation();
  QStringList warnings;
  std::unique_ptr<TMainForm> window;

  UpdateWindowFixture() {
    platform::Installation inst = before;
    inst.values.insert(platform::kUpdateSiteHostKey, site.host());
    inst.values.insert(platform::kUpdatePublicKeyKey, key.public_key_base64());
    inst.values.insert(platform::kProductWebSiteKey, QStringLiteral("www.velmaro.example"));
    platform::set_installation(inst);
    platform::set_program_dir(dir.path());
    auto stores = std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys(kAdminPassword),
                                                    [this](const QString& t) { warnings << t; });
    window = std::make_unique<TMainForm>(std::move(stores));
    window->show_warning = [this](const QString& t) { warnings << t; };
    EXPECT_TRUE(window->stores().open_catalogue());
    EXPECT_TRUE(store::sign_in(*window->stores().Db_dane, "Admin", kAdminPassword));
  }
  ~UpdateWindowFixture() {
    window->close_program();
    platform::set_installation(before);
  }
};

}  // namespace

TEST(MainWindowUpdate, NoNewerVersionMeansNothingIsShown) {
  UpdateWindowFixture f;
  f.site.offer("1.9.0.0");
  f.window->show();
  ASSERT_TRUE(test_support::wait_until([&] { return f.site.hits("/news_velmaro.php") == 1; }));
  EXPECT_EQ(f.site.asked_version(), "1");
  // Showing the window again does not check again.
  f.window->hide();
  f.window->show();
  QApplication::processEvents();
  EXPECT_EQ(f.site.hits("/news_velmaro.php"), 1);
  EXPECT_EQ(f.site.hits("/news_velmaro_opis.php"), 0);
  EXPECT_TRUE(f.window->isVisible());
  EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join('\n').toStdString();
}

TEST(MainWindowUpdate, AVerifiedInstallerStartsAndTheWindowCloses) {
  UpdateWindowFixture f;
  const QByteArray script("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumenty.txt\"\n");
  f.site.offer("2.0.0.0");
  f.site.installer(script, f.key.sign_release(script, QStringLiteral("2.0.0.0")));
  // The agent reads the notice and presses OK.
  QTimer agent;
  agent.setInterval(20);
  QObject::connect(&agent, &QTimer::timeout, [] {
    if (auto* notice = qobject_cast<Tupd_dlg*>(QApplication::activeModalWidget())) notice->BitBtn1->click();
  });
  agent.start();
  f.window->show();
  ASSERT_TRUE(test_support::wait_until([&] { return QFile::exists(f.dir.file("argumenty.txt")); }));
  EXPECT_TRUE(test_support::wait_until([&] { return !f.window->isVisible(); }));
  EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join('\n').toStdString();
}
