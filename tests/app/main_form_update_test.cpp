// The update check as the main window runs it: once, shortly after the first
// showing, against the update site the installation names; a verified
// installer that starts closes the window. A version page that answers late,
// once the agent is at work, offers nothing in this run: the notice's only
// way on ends the program over what was typed and what a dialog holds.
#include <gtest/gtest.h>
#include <httplib.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/qtestspontaneevent.h>
#include <atomic>
#include <functional>
#include <thread>

#include "app/main_form.h"
#include "app/tile_page.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/installation.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_record.h"
#include "quote/ui/quote_grid.h"
#include "services/ui/upd_dlg.h"
#include "users/portal_logins.h"
#include "users/ui/opc_dlg.h"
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
    // One insurer, so that the portal logins dialog has a row to edit.
    portal::CatalogueEntry insurer;
    insurer.nazwa = QStringLiteral("Towarzystwo 1");
    insurer.adres = QStringLiteral("http://127.0.0.1:9/portal.html");
    QString error;
    EXPECT_TRUE(portal::write_catalogue({insurer}, dir.file(QStringLiteral("serwery.db")), &error))
        << error.toStdString();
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

namespace {

const QByteArray kInstallerScript("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumenty.txt\"\n");

// Holds the version page on the server's thread until the test lets it
// answer: the site answers late, after whatever the agent did meanwhile.
struct HeldVersionPage {
  std::atomic<bool> released{false};
  ~HeldVersionPage() { released = true; }
  void hold() const {
    for (int i = 0; i < 1200 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
};

// A newer, validly signed version on a site whose version page answers only
// when released; an agent who presses OK on any notice that comes, counting
// them, so that a notice shown where it must not be ends in the installer as
// it would for a real agent.
struct LateUpdateFixture : UpdateWindowFixture {
  HeldVersionPage page;
  int notices = 0;
  QTimer agent;
  bool over = false;

  LateUpdateFixture() {
    const std::string body = "2.0.0.0|" + site.installer_url();
    site.server().route_handler("/news_velmaro.php", [this, body](const httplib::Request&, httplib::Response& res) {
      page.hold();
      res.set_content(body, "text/plain");
    });
    site.installer(kInstallerScript, key.sign_release(kInstallerScript, QStringLiteral("2.0.0.0")));
    agent.setInterval(20);
    QObject::connect(&agent, &QTimer::timeout, [this] {
      if (auto* notice = qobject_cast<Tupd_dlg*>(QApplication::activeModalWidget())) {
        ++notices;
        notice->BitBtn1->click();
      }
    });
    agent.start();
    QObject::connect(window.get(), &TMainForm::update_check_finished, [this] { over = true; });
  }

  // Shows the window and waits until the version page has been asked.
  void show_and_wait_for_the_question() {
    window->show();
    ASSERT_TRUE(test_support::wait_until([&] { return site.hits("/news_velmaro.php") == 1; }));
  }
  // Lets the page answer and waits until the check is over (or the
  // installer has ended the program).
  void answer() {
    page.released = true;
    EXPECT_TRUE(test_support::wait_until([&] { return over || !window->isVisible(); }, 60000));
  }
  bool installer_started() const { return QFile::exists(dir.file("argumenty.txt")); }
};

// Keys as the window system delivers them when the agent types (sendEvent
// would mark them as the program's own).
void type_as_the_agent(const QString& text) {
  for (QChar c : text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::instance()->notify(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::instance()->notify(target, &release);
  }
}

const QString kTypedClient = QStringLiteral("Kowalski");

struct LateAnswerCase {
  const char* name;
  // What the agent does while the version page is on its way.
  std::function<void(LateUpdateFixture&)> act;
  // The update waits for the next start.
  bool held;
};

void PrintTo(const LateAnswerCase& c, std::ostream* os) { *os << c.name; }

class LateVersionPage : public ::testing::TestWithParam<LateAnswerCase> {};

}  // namespace

TEST_P(LateVersionPage, IsOfferedOnlyWhileTheAgentHasNotBegun) {
  const LateAnswerCase& c = GetParam();
  LateUpdateFixture f;
  f.show_and_wait_for_the_question();
  c.act(f);
  f.answer();
  if (!c.held) {
    EXPECT_EQ(f.notices, 1);
    EXPECT_TRUE(test_support::wait_until([&] { return f.installer_started(); }));
    EXPECT_TRUE(test_support::wait_until([&] { return !f.window->isVisible(); }));
    return;
  }
  EXPECT_EQ(f.notices, 0);
  EXPECT_EQ(f.site.hits(test_support::FakeUpdateSite::kInstallerPath), 0) << "nothing is downloaded";
  EXPECT_FALSE(f.installer_started());
  EXPECT_TRUE(f.window->isVisible());
  EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    AgentActions, LateVersionPage,
    ::testing::Values(
        LateAnswerCase{"NothingDone", [](LateUpdateFixture&) {}, false},
        // Windows that come over the window and take nothing from the agent
        // (a tool tip under the pointer, a pop-up the program opens) are no
        // work of his: the update is still offered.
        LateAnswerCase{"ToolTipShown",
                       [](LateUpdateFixture& f) {
                         QToolTip::showText(f.window->mapToGlobal(QPoint(40, 40)), QStringLiteral("Podpowiedź"),
                                            f.window.get());
                         EXPECT_TRUE(QToolTip::isVisible());
                       },
                       false},
        LateAnswerCase{"PopUpShown",
                       [](LateUpdateFixture& f) {
                         auto* menu = new QMenu(f.window.get());
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addAction(QStringLiteral("Pozycja"));
                         menu->popup(f.window->mapToGlobal(QPoint(40, 40)));
                         EXPECT_TRUE(menu->isVisible());
                       },
                       false},
        LateAnswerCase{"TypedIntoTheGrid",
                       [](LateUpdateFixture& f) {
                         f.window->quote_grid()->focus_row(quote::quote_grid_row_of_column(QStringLiteral("nazwisko")));
                         type_as_the_agent(kTypedClient);
                       },
                       true},
        LateAnswerCase{"QuoteChangedFromOutside",
                       [](LateUpdateFixture& f) {
                         f.window->quote_record().set_value(quote::kQuoteRow, u"nazwisko", kTypedClient);
                       },
                       true},
        LateAnswerCase{"RunStarted",
                       [](LateUpdateFixture& f) { f.window->findChild<QToolButton*>("btn_go")->click(); }, true}),
    [](const ::testing::TestParamInfo<LateAnswerCase>& info) { return std::string(info.param.name); });

// The agent types a client into the grid and has not left the field when the
// page answers: the text is still there to be saved.
TEST(MainWindowUpdate, ALateNoticeKeepsWhatWasTypedInTheGrid) {
  LateUpdateFixture f;
  f.show_and_wait_for_the_question();
  f.window->quote_grid()->focus_row(quote::quote_grid_row_of_column(QStringLiteral("nazwisko")));
  type_as_the_agent(kTypedClient);
  f.answer();
  EXPECT_EQ(f.notices, 0);
  EXPECT_TRUE(f.window->isVisible());
  ASSERT_TRUE(f.window->quote_grid()->commit_editor());
  EXPECT_EQ(f.window->quote_record().text(quote::kQuoteRow, u"nazwisko"), kTypedClient);
}

// The portal logins dialog is open with a login typed and not yet stored
// when the page answers: the dialog stays, and OK stores the login.
TEST(MainWindowUpdate, ALateNoticeKeepsAnOpenDialogAndItsEdits) {
  LateUpdateFixture f;
  f.show_and_wait_for_the_question();
  bool dialog_open_after = false;
  QString held_edit;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<users::Topc_dlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->logins().tt.row_count(), 1);
    dialog->logins().tt.set_value(0, u"user", QStringLiteral("agent1"));
    f.answer();
    // The program may have ended under the dialog; its store is then gone.
    if (!f.window->isVisible()) {
      dialog->reject();
      return;
    }
    dialog_open_after = dialog->isVisible();
    held_edit = dialog->logins().tt.text(0, u"user");
    dialog->BitBtn1->click();
  });
  f.window->tiles()->dxTileControl1Item1->click();  // returns when the dialog has closed
  EXPECT_EQ(f.notices, 0);
  EXPECT_TRUE(f.window->isVisible());
  EXPECT_TRUE(dialog_open_after);
  EXPECT_EQ(held_edit, "agent1");
  ASSERT_NE(f.window->stores().Db_login, nullptr);
  users::PortalLogins stored(f.window->stores().Db_login.get());
  stored.FormCreate(f.window->insurers());
  ASSERT_EQ(stored.tt.row_count(), 1);
  EXPECT_EQ(stored.tt.text(0, u"user"), "agent1");
}
