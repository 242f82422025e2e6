#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QStyle>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/tile_page.h"
#include "app/toast.h"
#include "data/store/auth.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "data/text_routines.h"
#include "quote/quote_grid_rows.h"
#include "quote/ui/quote_grid.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/installation.h"
#include "support/event_loop_wait.h"
#include "support/quote_grid_reading.h"
#include "support/scanner_queue_server.h"
#include "support/store_keys_fixture.h"
#include "support/synthetic_certificate.h"
#include "support/temp_folder.h"

namespace {

const QString kAdminPassword = QStringLiteral("tajne");

store::StoreKeys test_keys() { return test_support::store_keys(kAdminPassword); }

// A main window on its own folder, signed in as `login`, with its warnings collected.
struct WindowFixture {
  test_support::TempFolder dir;
  QStringList warnings;
  std::unique_ptr<TMainForm> window;

  explicit WindowFixture(bool admin = true) {
    platform::set_program_dir(dir.path());
    auto stores = std::make_unique<store::StoreSet>(dir.path(), test_keys(),
                                                    [this](const QString& t) { warnings << t; });
    window = std::make_unique<TMainForm>(std::move(stores));
    window->show_warning = [this](const QString& t) { warnings << t; };
    window->stores().set_warning([this](const QString& t) { warnings << t; });
    EXPECT_TRUE(window->quote_store_open());
    EXPECT_TRUE(window->stores().open_catalogue());
    if (!admin) add_user("jan", "haslo");
    EXPECT_TRUE(store::sign_in(*window->stores().Db_dane, admin ? "Admin" : "jan",
                               admin ? kAdminPassword : QStringLiteral("haslo")));
  }

  void add_user(const QString& login, const QString& pass) {
    store::Store& db = *window->stores().Db_dane;
    const std::optional<QVariant> user_group =
        db.one_field_value(store::AuthGroup(), u"ID", QStringLiteral("Ident=?"), {QStringLiteral("User")});
    ASSERT_TRUE(user_group.has_value());
    store::Record u(store::AuthUser());
    u.set_text(u"LogonName", login);
    u.set_text(u"DisplayName", login);
    u.set_text(u"PasswordHashHexa", store::password_hash(pass));
    u.set_integer(u"GroupRights", user_group->toLongLong());
    ASSERT_GT(db.add(u), 0);
  }
};

}  // namespace

TEST(MainWindow, FirstShowingRunsOnceAndLoadsOptions) {
  WindowFixture f;
  f.window->show();
  QApplication::processEvents();
  EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join('\n').toStdString();
  EXPECT_TRUE(f.window->options().loaded());
  EXPECT_EQ(f.window->tiles()->version_text().left(3), "v. ");
  EXPECT_TRUE(f.window->tiles()->version_text().endsWith(" 2019-11-12"));
  // A change kept only in memory survives hiding and showing again: the
  // first-show steps (which reload the options) do not run twice.
  f.window->set_opc_str("probe", "1");
  f.window->hide();
  f.window->show();
  QApplication::processEvents();
  EXPECT_EQ(f.window->get_opc_str("probe", "none"), "1");
  f.window->close_program();
}

TEST(MainWindow, OptionsSurviveARestartThroughTheOptionsStore) {
  test_support::TempFolder shared;
  QString folder;
  {
    WindowFixture f;
    folder = f.dir.path();
    f.window->show();
    QApplication::processEvents();
    // First run: "dir" defaults to the documents folder.
    EXPECT_FALSE(get_documents_dir().isEmpty());
    EXPECT_EQ(f.window->save_folder(), get_documents_dir());
    f.window->set_opc_int("aztec_skaner_reg", 1);
    f.window->set_save_folder("/tmp/pobrane");
    f.window->close_program();
    EXPECT_EQ(f.window->stores().Db_opc, nullptr);
    EXPECT_EQ(f.window->stores().Db_dane, nullptr);

    // Same folder, a new window: the options come back from "tu_opc.db".
    auto stores = std::make_unique<store::StoreSet>(folder, test_keys());
    TMainForm again(std::move(stores));
    again.show_warning = [](const QString&) {};
    ASSERT_TRUE(again.stores().open_catalogue());
    ASSERT_TRUE(store::sign_in(*again.stores().Db_dane, "Admin", kAdminPassword));
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.get_opc_int("aztec_skaner_reg", 0), 1);
    EXPECT_EQ(again.get_opc_str("aztec_skaner_reg", ""), "1");
    EXPECT_EQ(again.save_folder(), "/tmp/pobrane");
    again.close_program();
  }
}

TEST(MainWindow, NonAdministratorGetsTheRefusalToast) {
  WindowFixture f(/*admin=*/false);
  f.window->show();
  QApplication::processEvents();
  EXPECT_FALSE(f.window->is_administrator());
  for (QToolButton* tile : {f.window->tiles()->dx_users, f.window->tiles()->dxTileControl1Item1}) {
    f.window->toast()->show_message("", "");
    tile->click();
    EXPECT_EQ(f.window->toast()->text(), "Brak uprawnień! Opcja dostępna tylko dla administratora.");
    EXPECT_TRUE(f.window->toast()->isVisible());
  }
  // The refusal never opened the logins store.
  EXPECT_EQ(f.window->stores().Db_login, nullptr);
  f.window->close_program();
}

TEST(MainWindow, OptionsStoreFailureSkipsTheRestOfTheFirstShowingSafely) {
  WindowFixture f;
  // An options file that is not a database at all.
  QFile bad(f.dir.file("tu_opc.db"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QByteArray(8192, 'x'));
  bad.close();
  f.window->show();
  QApplication::processEvents();
  EXPECT_EQ(f.warnings, QStringList{"Wystąpił problem z dostępem do szyfrowanego pliku z danymi"});
  EXPECT_FALSE(f.window->options().loaded());
  EXPECT_EQ(f.window->get_opc_int("aztec_skaner_reg", 7), 7);
  EXPECT_TRUE(f.window->set_opc_str("dir", "x"));
  f.window->close_program();
  // The broken file was left as it was.
  QFile check(f.dir.file("tu_opc.db"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray(8192, 'x'));
}

TEST(MainWindow, CloseProgramRunsOnceAndFreesStoresEvenWhenSavingFails) {
  WindowFixture f;
  f.window->show();
  QApplication::processEvents();
  // Make the options write fail: the options store goes away under the window.
  f.window->stores().Db_opc.reset();
  f.window->close_program();
  EXPECT_EQ(f.window->stores().Database, nullptr);
  EXPECT_EQ(f.window->stores().Model, nullptr);
  EXPECT_EQ(f.window->stores().Db_dane, nullptr);
  f.window->close_program();  // a second call does nothing
}

TEST(MainWindow, CloseWritesWaitIniEvenWithoutARun) {
  WindowFixture f;
  store::Record warta(store::TU());
  warta.set_text(u"nazwa", "Warta");
  warta.set_boolean(u"widoczne", true);
  ASSERT_GT(f.window->stores().Database->add(warta), 0);
  f.window->show();
  QApplication::processEvents();
  ASSERT_EQ(f.window->insurers().row_count(), 1);
  f.window->close_program();
  platform::IniFile wait_ini(f.dir.file("wait.ini"));
  EXPECT_EQ(wait_ini.keys("Wait"), QStringList{"Warta"});
  EXPECT_EQ(wait_ini.read_string("Wait", "Warta", "?"), "8");
  EXPECT_EQ(wait_ini.read_string("Warta", "Tak", "?"), "0");
}

// The catalogue was missing (the fixture's store is new and empty): the two
// stand-in insurers are shown, and the selections saved in an earlier run
// come through the close untouched.
TEST(MainWindow, StartWithoutCatalogueKeepsWaitIniAsItWas) {
  WindowFixture f;
  const QByteArray saved = "[Wait]\r\nCompensa=2\r\nWarta=5\r\n\r\n[Compensa]\r\nTak=0\r\n\r\n[HDI]\r\nTak=1\r\n";
  {
    QFile w(f.dir.file("wait.ini"));
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(saved);
  }
  f.window->show();
  QApplication::processEvents();
  ASSERT_EQ(f.window->insurers().row_count(), 2);
  f.window->close_program();
  QFile check(f.dir.file("wait.ini"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), saved);
}

// Once the window is in use a failing store gets a toast, so nothing blocks a
// running quote; before it is shown the agent gets the warning box.
TEST(MainWindow, StoreFailuresReachTheAgent) {
  WindowFixture f;
  store::Record warta(store::TU());
  warta.set_text(u"nazwa", "Warta");
  const qint64 id = f.window->stores().Database->add(warta);
  ASSERT_GT(id, 0);
  // The catalogue's table goes away under the open connection.
  ASSERT_TRUE(f.window->stores().Database->execute("DROP TABLE TU"));
  const QString text = QString::fromUtf8(store::kCatalogueStoreFailure);

  EXPECT_FALSE(f.window->stores().Database->retrieve(store::TU(), id));
  EXPECT_EQ(f.warnings, QStringList{text});

  f.warnings.clear();
  f.window->show();
  QApplication::processEvents();
  f.window->toast()->show_message("", "");
  EXPECT_TRUE(f.window->portal_address(static_cast<int>(id)).isEmpty());
  EXPECT_EQ(f.window->toast()->text(), text);
  EXPECT_TRUE(f.warnings.isEmpty());
  f.window->close_program();
}

TEST(MainWindow, ScanButtonFillsTheQuoteFromTheScannerService) {
  test_support::ScannerQueueServer service(0xC0, 0xD1);
  test_support::CertificateSample sample;
  sample.holder_surname = "SKANOWANA";
  const QString id =
      service.enqueue("AB12CD34EF", test_support::certificate_code(test_support::newer_layout_fields(sample)));
  // The installation is the run's; the test's scanner settings go with the test.
  struct Restore {
    platform::Installation before = platform::installation();
    ~Restore() { platform::set_installation(before); }
  } restore;
  platform::Installation inst = restore.before;
  inst.values.insert(platform::kScannerServiceHostKey, service.host());
  inst.values.insert(platform::kScanRequestMaskKey, "0xC0");
  inst.values.insert(platform::kScanReplyMaskKey, "0xD1");
  platform::set_installation(inst);

  WindowFixture f;
  f.window->show();
  QApplication::processEvents();
  f.window->set_opc_int("aztec_skaner_reg", 1);
  f.window->set_opc_str("aztec1_", "AB12CD34EF");
  // Should the dialog never close by itself, the test ends it instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  guard.start(30000);
  f.window->findChild<QToolButton*>("btn_aztec")->click();  // modal: returns when the dialog has closed
  guard.stop();

  EXPECT_EQ(f.window->quote_record().text(0, u"nazwisko"), "SKANOWANA");
  EXPECT_EQ(f.window->quote_record().text(0, u"nr_rej"), "KR9A123");
  // The logout goes out once the dialog has closed.
  EXPECT_TRUE(test_support::wait_until([&] { return service.commands().size() == 4; }, 30000));
  EXPECT_EQ(service.commands(), (QStringList{"in|(id_dev='AB12CD34EF')|", "read|(id_dev='AB12CD34EF')|",
                                             "del|" + id + "|", "out|(id_dev='AB12CD34EF')|"}));
  f.window->close_program();
}

TEST(MainWindow, GridInputThatMakesNoValueIsShownAndHoldsTheStartButtonBack) {
  WindowFixture f;
  f.window->show();
  QApplication::processEvents();
  QuoteGrid* grid = f.window->quote_grid();
  grid->focus_row(quote::quote_grid_row_of_column(QStringLiteral("data_od")));
  auto* date = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  ASSERT_NE(date, nullptr);
  date->setText(QStringLiteral("31.02.2024"));
  f.window->findChild<QToolButton*>("btn_go")->click();
  EXPECT_EQ(f.warnings, QStringList{"Wprowadzona wartość nie jest poprawna"});
  EXPECT_EQ(date->text(), QStringLiteral("31.02.2024"));
  f.window->close_program();
}

// Shown maximised, the window gets its size from the window system after the
// first showing: the width split looks at that size, not at the one before.
TEST(MainWindow, WidthSplitRunsOnTheMaximisedSize) {
  WindowFixture f;
  const QSize before = f.window->size();
  f.window->showMaximized();
  ASSERT_TRUE(test_support::wait_until([&] { return f.window->width_split_page_width() > 0; }, 5000));
  EXPECT_NE(f.window->size(), before);
  EXPECT_EQ(f.window->width_split_page_width(), f.window->findChild<QWidget*>("tab_www")->width());
  f.window->close_program();
}

// With a large desktop font the quote grid's caption column still shows its
// longest captions whole ("Data następnych badań technicznych"), wrapped onto
// more lines where the values need the room for a whole VIN.
TEST(MainWindow, EveryCaptionOfTheQuoteGridIsShownWholeOnTheMaximisedWindow) {
  // Screens from 1366 pixels wide up: the test runs again on those at every
  // resolution (every_resolution_test.cpp).
  if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1366)
    GTEST_SKIP() << "a screen narrower than the program is made for";
  WindowFixture f;
  f.window->showMaximized();
  ASSERT_TRUE(test_support::wait_until([&] { return f.window->width_split_page_width() > 0; }, 5000));
  QApplication::processEvents();
  QuoteGrid* grid = f.window->quote_grid();
  EXPECT_TRUE(test_support::captions_show_whole(*grid));
  // The values keep room of their own.
  EXPECT_GE(grid->columnWidth(1), grid->viewport()->width() / 3 - 1);
  f.window->close_program();
}

// Every line of a tile's caption fits the tile in the program's dialog font.
TEST(MainWindow, TileCaptionsAreShownWhole) {
  WindowFixture f;
  f.window->show();
  QApplication::processEvents();
  const auto tiles = f.window->tiles()->findChildren<QToolButton*>();
  ASSERT_FALSE(tiles.isEmpty());
  for (const QToolButton* tile : tiles) {
    const QFontMetrics metrics(tile->font());
    // The tiles' style sheet pads the text 4 pixels each side, in a border of 1.
    const int room = tile->width() - 2 * 4 - 2;
    for (const QString& line : tile->text().split(u'\n'))
      EXPECT_LE(metrics.horizontalAdvance(line), room) << tile->objectName().toStdString() << ": " << line.toStdString();
  }
  f.window->close_program();
}
