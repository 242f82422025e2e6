// The built program as a whole process on a display of its own, against an
// update site whose version page answers late, offering a newer, validly
// signed version. Meanwhile the agent types a client into the quote grid.
// When the answer comes the program must not end over that work: no notice,
// no installer, the program still running, and the typed client still in
// the grid, as saving the quote and reading the store afterwards shows.
#include <gtest/gtest.h>
#include <httplib.h>
#include <QFile>
#include <QThread>
#include <atomic>

#include "data/memtable/memtable.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/installation.h"
#include "quote/quote_record.h"
#include "quote/quote_record_init.h"
#include "quote/saved_quotes.h"
#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/virtual_display_program.h"

namespace {

using test_support::VirtualDisplay;

const QString kPassword = QStringLiteral("admin");
const QString kClient = QStringLiteral("Kowalski");
const QByteArray kInstaller("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumenty.txt\"\n");

// Holds the version page on the server's thread until the test lets it
// answer, so that it answers after the agent has typed.
struct HeldPage {
  std::atomic<bool> released{false};
  ~HeldPage() { released = true; }
  void hold() const {
    for (int i = 0; i < 1200 && !released; ++i) QThread::msleep(50);
  }
};

// The client of every saved quote in the folder's quote store, newest first.
QStringList saved_clients(const QString& folder) {
  QString error;
  const std::optional<platform::Installation> inst =
      platform::load_installation(folder + u'/' + QString::fromLatin1(platform::kInstallationFileName), &error);
  if (!inst) return {};
  store::StoreSet stores(folder, store::StoreKeys::from_installation(*inst), [](const QString&) {});
  QStringList clients;
  if (stores.open_dane() && store::sign_in(*stores.Db_dane, QStringLiteral("Admin"), kPassword)) {
    const quote::Notifier quiet = [](const QString&) {};
    MemTable list;
    MemTable quote_record;
    if (quote::zaladuj_dane(stores.Db_dane.get(), list, quiet) &&
        quote::create_tt(stores.Db_dane.get(), quote_record, quiet)) {
      for (int row = 0; row < list.row_count(); ++row) {
        if (quote::btn_openClick(stores.Db_dane.get(), list, row, quote_record, quiet))
          clients << quote_record.text(quote::kQuoteRow, u"nazwisko");
      }
    }
  }
  stores.close_stores();
  return clients;
}

}  // namespace

TEST(LateUpdateNotice, DoesNotEndTheProgramOverATypedQuote) {
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  test_support::FakeUpdateSite site;
  test_support::Ed25519TestKey key;
  site.installer(kInstaller, key.sign_release(kInstaller, QStringLiteral("9.0.0.0")));
  HeldPage page;
  const std::string offer = "9.0.0.0|" + site.installer_url();
  site.server().route_handler("/news_velmaro.php", [&page, offer](const httplib::Request&, httplib::Response& res) {
    page.hold();
    res.set_content(offer, "text/plain");
  });

  test_support::TempFolder dir;
  const QString program_path = test_support::prepare_program_folder_with_update_site(
      dir, QStringLiteral(VELMARO_PROGRAM_PATH), kPassword, site.host(), key.public_key_base64());
  ASSERT_FALSE(program_path.isEmpty());
  test_support::ProgramOnDisplay program;
  ASSERT_TRUE(program.start(display, dir.path(), program_path));
  const std::optional<unsigned long> main = program.sign_in(display, kPassword);
  ASSERT_TRUE(main) << program.output().toStdString();
  ASSERT_TRUE(test_support::wait_until([&] { return site.hits("/news_velmaro.php") == 1; }, 30000))
      << program.output().toStdString();

  // The agent types a client into the grid's first field, where the window
  // opens, and stays in it.
  ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", QString::number(*main)}));
  ASSERT_TRUE(display.xdotool({"type", "--delay", "20", kClient}));

  // The page answers; the check is over when the program says it held the
  // offer, or when a notice, a download or the program's end shows it did not.
  page.released = true;
  QString output;
  const bool decided = test_support::wait_until(
      [&] {
        output += program.output();
        return output.contains(QStringLiteral("offered again at the next start")) ||
               !display.windows(QStringLiteral("^Aktualizacja$")).empty() ||
               site.hits(test_support::FakeUpdateSite::kInstallerPath) > 0 ||
               program.process().state() == QProcess::NotRunning;
      },
      60000);
  ASSERT_TRUE(decided) << output.toStdString();
  EXPECT_TRUE(display.windows(QStringLiteral("^Aktualizacja$")).empty()) << "the notice came over the typed quote";
  EXPECT_EQ(site.hits(test_support::FakeUpdateSite::kInstallerPath), 0) << "the installer was downloaded";
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("argumenty.txt")))) << "the installer was started";
  ASSERT_EQ(program.process().state(), QProcess::Running) << output.toStdString();

  // The agent leaves the field and saves the quote under the suggested name.
  ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", QString::number(*main)}));
  ASSERT_TRUE(display.xdotool({"key", "Return"}));
  ASSERT_TRUE(test_support::click_side_panel_button(display, *main, 1, dir.file("ekran.png")))
      << "no save button on the screen; see " << dir.file("ekran.png").toStdString();
  std::vector<unsigned long> name_dialog;
  ASSERT_TRUE(test_support::wait_until(
      [&] { return !(name_dialog = display.windows(QStringLiteral("^Podaj nazwę$"))).empty(); }, 30000))
      << "the save dialog did not open";
  ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", QString::number(name_dialog.front())}));
  ASSERT_TRUE(display.xdotool({"key", "Return"}));
  ASSERT_TRUE(
      test_support::wait_until([&] { return display.windows(QStringLiteral("^Podaj nazwę$")).empty(); }, 30000));

  // The window closes the way the agent closes it (looked up again: Qt gives
  // it a new native window when a browser joins it); the store then holds
  // the typed client.
  const std::vector<unsigned long> windows = display.windows(QStringLiteral("^Velmaro$"));
  ASSERT_FALSE(windows.empty());
  ASSERT_TRUE(display.request_close(windows.front()));
  ASSERT_TRUE(program.ended(30000)) << "the program still runs after the window was closed";
  EXPECT_EQ(program.process().exitCode(), 0) << program.output().toStdString();
  EXPECT_EQ(saved_clients(dir.path()), QStringList{kClient});
}
