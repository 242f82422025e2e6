// The agent's main job from end to end, on the demo catalogue: the program's
// main window with its browser, a filled quote, all thirteen demo insurers
// ticked, the start button pressed. Every tab signs in to its demo portal,
// fills the calculator from the quote and reads its premiums back; the
// insurer grid lists them cheapest first with the tab icons cleared, and the
// refresh button picks up a premium that a portal changed later.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/browser_runtime.h"
#include "data/date_serial.h"
#include "app/main_form.h"
#include "data/memtable/memtable.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "data/text_routines.h"
#include "support/browser_test_rig.h"
#include "platform/app_paths.h"
#include "support/store_keys_fixture.h"
#include "platform/ini_file.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/insurers/ui/insurer_grid.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "portal/run/quote_run_assembly.h"
#include "portal/slots/run_slot.h"
#include "scanning/certificate_decoder.h"
#include "scanning/certificate_mapping.h"
#include "support/event_loop_wait.h"
#include "support/fixture_http_server.h"
#include "support/demo_folder.h"
#include "support/demo_certificates.h"
#include "support/synthetic_certificate.h"

namespace {

const QString kAdminPassword = QStringLiteral("tajne");

QString demo_dir(const char* sub) {
  return test_support::demo_folder(QString::fromUtf8(sub));
}

store::StoreKeys test_keys() { return test_support::store_keys(kAdminPassword); }

const QStringList kInsurers = {"Allianz",   "AXA",   "Balcia", "Compensa", "Concordia", "ErgoHestia/MTU", "Generali",
                               "InterRisk", "Link4", "Proama", "TUW",      "Warta",     "Wiener"};

// A message box would wait for a click that never comes: it is noted and closed.
class ModalBoxWatch {
 public:
  ModalBoxWatch() {
    timer_.setInterval(200);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// The program folder of one run: the demo catalogue with its addresses on the
// in-process portal server, the insurers ticked in "wait.ini", the main window
// with its browser, signed in.
struct DemoProgram {
  test_support::TempFolder& dir = browser_tests::folder_kept_until_exit();
  test_support::FixtureHttpServer server;
  std::unique_ptr<BrowserRuntime> runtime;
  std::unique_ptr<TMainForm> window;
  QStringList warnings;

  QStringList ticked;

  // `edit` may change the catalogue before it is built.
  void start(const QStringList& ticked_insurers,
             const std::function<void(std::vector<portal::CatalogueEntry>&)>& edit = {}) {
    ticked = ticked_insurers;
    server.serve_folder(demo_dir("portals"));
    QString error;
    auto entries = portal::read_catalogue(demo_dir("catalogue"), QString::fromStdString(server.origin()), &error);
    ASSERT_TRUE(entries) << error.toStdString();
    if (edit) edit(*entries);
    ASSERT_TRUE(portal::write_catalogue(*entries, dir.file("serwery.db"), &error)) << error.toStdString();
    {
      platform::IniFile ini(portal::wait_ini_path(dir.path()));
      for (const QString& nazwa : kInsurers) {
        ini.write_bool(nazwa, "Tak", ticked.contains(nazwa));
        ini.write_string("Wait", nazwa, "1");  // a light speed factor: the scripts' pauses stay short
      }
      ASSERT_TRUE(ini.save());
    }
    platform::set_program_dir(dir.path());
    auto stores =
        std::make_unique<store::StoreSet>(dir.path(), test_keys(), [this](const QString& t) { warnings << t; });
    window = std::make_unique<TMainForm>(std::move(stores));
    window->show_warning = [this](const QString& t) { warnings << t; };
    window->stores().set_warning([this](const QString& t) { warnings << t; });
    ASSERT_TRUE(window->quote_store_open());
    ASSERT_TRUE(window->stores().open_catalogue());
    ASSERT_TRUE(store::sign_in(*window->stores().Db_dane, "Admin", kAdminPassword));
    runtime = std::make_unique<BrowserRuntime>(dir.path());
    window->attach_browser(*runtime);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
    ASSERT_EQ(window->insurers().row_count(), kInsurers.size());
  }

  ~DemoProgram() {
    // Pages go before their profile.
    if (window) window->close_program();
    window.reset();
    runtime.reset();
  }

  // The quote the agent typed: a 2015 car of 1598 cm3 (engine class 2), a
  // make and model that the demo portals' own vehicle catalogue lists.
  void fill_quote() {
    MemTable& tt = window->quote_record();
    ASSERT_EQ(tt.row_count(), 1);
    const std::pair<const char*, const char*> texts[] = {
        {"nazwisko", "Wiśniewska"}, {"imie", "Anna"},       {"kod", "00-950"},   {"miasto", "Warszawa"},
        {"pesel", "85010112345"},   {"nr_rej", "WX 4711A"}, {"marka", "Skoda"},  {"model", "Octavia"},
        {"paliwo", "benzyna"}};
    for (const auto& [name, value] : texts) tt.set_value(0, QString::fromLatin1(name), QString::fromUtf8(value));
    tt.set_value(0, u"rodzaj_poj", qint64(1));
    tt.set_value(0, u"rok_prod", qint64(2015));
    tt.set_value(0, u"pojemnosc", qint64(1598));
    tt.set_value(0, u"mockw", 77.0);
    tt.set_value(0, u"drzwi", qint64(5));
    tt.set_value(0, u"przebieg2", qint64(123000));
    tt.set_value(0, u"data_od", to_serial(QDate::currentDate().addDays(1)));
    tt.set_value(0, u"data1_rej", to_serial(QDate(2015, 6, 18)));
  }

  // The quote as a scan of `fields` leaves it, with what a certificate does
  // not hold typed in by the agent: the doors, the mileage and the start.
  void fill_quote_from_certificate(const QStringList& fields) {
    MemTable& tt = window->quote_record();
    const QString decoded = scanning::DecodeValueW(test_support::certificate_code(fields));
    ASSERT_FALSE(decoded.isEmpty());
    ASSERT_TRUE(scanning::write_certificate_into_quote(decoded, tt));
    tt.set_value(0, u"drzwi", qint64(5));
    tt.set_value(0, u"przebieg2", qint64(123000));
    tt.set_value(0, u"data_od", to_serial(QDate::currentDate().addDays(1)));
  }

  int row_of(const QString& nazwa) const {
    for (int r = 0; r < window->insurers().row_count(); ++r)
      if (window->insurers().text(r, u"nazwa") == nazwa) return r;
    return -1;
  }
  int id_of(const QString& nazwa) const { return static_cast<int>(window->insurers().integer(row_of(nazwa), u"id")); }
  double premium_of(const QString& nazwa) const { return window->insurers().number(row_of(nazwa), u"oc"); }
  const aa_rec& slot_of(const QString& nazwa) {
    const SlotTable& table = window->quote_run()->slot_table();
    return table.aa[table.aa_by_id(id_of(nazwa))];
  }

  // The insurers as the grid shows them, top to bottom.
  QStringList grid_order() const {
    QStringList names;
    for (int v = 0;; ++v) {
      const int row = window->insurer_grid()->table_row_at(v);
      if (row < 0) break;
      names << window->insurers().text(row, u"nazwa");
    }
    return names;
  }

  QString missing_premiums() const {
    QStringList names;
    for (const QString& nazwa : ticked)
      if (premium_of(nazwa) <= 0) names << nazwa;
    return names.join(", ");
  }

  // A value of the insurer's page, read in its tab.
  QString page_value(const QString& nazwa, const QString& element_id) {
    QWebEngineView* view = window->tab_host()->SearchChromium_id(id_of(nazwa));
    if (!view) return QStringLiteral("<no tab>");
    bool answered = false;
    QString value;
    view->page()->runJavaScript(
        QStringLiteral("document.getElementById('%1').value").arg(element_id), [&](const QVariant& v) {
          value = v.toString();
          answered = true;
        });
    test_support::wait_until([&] { return answered; }, 10000);
    return value;
  }
};

bool same_amount(double a, double b) { return std::abs(a - b) < 0.005; }

}  // namespace

TEST(QuoteRunEndToEnd, DemoCatalogueGivesEveryPremiumCheapestFirstAndRefreshSeesTheChange) {
  ModalBoxWatch boxes;
  DemoProgram program;
  ASSERT_NO_FATAL_FAILURE(program.start(kInsurers));
  ASSERT_NO_FATAL_FAILURE(program.fill_quote());
  TMainForm& window = *program.window;

  std::set<int> ended;  // slots whose script has reached its end
  QObject::connect(window.quote_run(), &portal::QuoteRunAssembly::script_ended, window.quote_run(),
                   [&](int slot, bool) { ended.insert(slot); });
  window.findChild<QToolButton*>("btn_go")->click();

  // Engine class 2, ten years of age by the demo tariff.
  const std::map<QString, double> expected = {
      {"Balcia", 915.00},     // three variants 970, 1115 and 915: the cheaper third one counts
      {"Compensa", 930.40},
      {"Generali", 920.00},   // capacity range and year read from its own catalogue lists
      {"InterRisk", 980.00},  // two variants 980 and 1040: the first stays
      {"Link4", 940.00},
      {"Proama", 880.00},
      {"Warta", 1000.00},
      {"Concordia", 952.00},  // capacity read from its own catalogue list
      {"AXA", 961.00},        // power read from its own catalogue list
      {"Wiener", 1025.00},    // capacity range and year read from its own catalogue lists
      {"TUW", 957.00},        // capacity chosen in its catalogue after a step back
      {"Allianz", 1012.00},   // calculated once its matcher has chosen the version
      {"ErgoHestia/MTU", 968.00}};
  const auto every_premium_as_expected = [&] {
    for (const auto& [nazwa, oc] : expected)
      if (!same_amount(program.premium_of(nazwa), oc)) return false;
    return true;
  };
  // Every script has ended and every row holds its premium: a first premium
  // alone is no result (Balcia's first variant is not its cheapest). The demo
  // portals answer within seconds; Link4 only after five; a busy machine
  // takes longer.
  const bool all_in = test_support::wait_until(
      [&] { return static_cast<qsizetype>(ended.size()) == kInsurers.size() && every_premium_as_expected(); }, 120000);
  EXPECT_TRUE(all_in) << ended.size() << " scripts ended; no premium from " << program.missing_premiums().toStdString()
                      << "; boxes: " << boxes.texts.join(" / ").toStdString()
                      << "; warnings: " << program.warnings.join(" / ").toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(program.warnings.isEmpty()) << program.warnings.join('\n').toStdString();
  for (const auto& [nazwa, oc] : expected)
    EXPECT_TRUE(same_amount(program.premium_of(nazwa), oc)) << nazwa.toStdString() << " " << program.premium_of(nazwa);
  ASSERT_TRUE(all_in);

  EXPECT_EQ(program.grid_order(),
            (QStringList{"Proama", "Balcia", "Generali", "Compensa", "Link4", "Concordia", "TUW", "AXA",
                         "ErgoHestia/MTU", "InterRisk", "Warta", "Allianz", "Wiener"}));
  // For a person to look at the result: VELMARO_E2E_SCREENSHOT=<file.png>.
  if (const QString shot = qEnvironmentVariable("VELMARO_E2E_SCREENSHOT"); !shot.isEmpty())
    window.grab().save(shot);

  // Every script has the vehicle picked in the portal's own catalogue, and its
  // description stands beside the premium.
  const std::map<QString, QString> vehicles = {
      {"Allianz", "SKODA Octavia 1.6 MPI - Style - 5D - 1598 - 77 - 5"},
      {"ErgoHestia/MTU", "SKODA OCTAVIA 1.6 MPI"},
      {"TUW", "SKODA Octavia 1.6 MPI Active"},
      {"Balcia", "SKODA Octavia"},
      {"Compensa", "SKODA Octavia Podstawowa 5d - 1598 - 77"},
      {"Generali", "SKODA Octavia 1.6 MPI (5D, 1598, 77KW)"},
      {"InterRisk", "SKODA Octavia Podstawowa 5d - 1598 - 77"},
      {"Link4", "SKODA 1.6 MPI Style"},
      {"Proama", "SKODA Octavia 1.6 MPI (5D, 1598, 77KW)"},
      {"Warta", "SKODA OCTAVIA 1.6 MPI j.: 1598 moc: 77 kW"},
      {"Concordia", "SKODA Octavia 1.6 MPI, 5 d, 77 kW"},
      {"AXA", "SKODA Octavia 1.6 MPI 77 kW Active"},
      {"Wiener", "SKODA OCTAVIA (1598 ccm, 77KW) 1.6 MPI Active"}};
  for (const auto& [nazwa, pojazd] : vehicles)
    EXPECT_EQ(program.window->insurers().text(program.row_of(nazwa), u"pojazd"), pojazd) << nazwa.toStdString();

  // The texts as the pages showed them, and which variants were read.
  const aa_rec& balcia = program.slot_of("Balcia");
  EXPECT_EQ(parse_amount(balcia.kwota_oc), 970.0);
  EXPECT_EQ(parse_amount(balcia.kwota2_oc), 1115.0);
  EXPECT_EQ(parse_amount(balcia.kwota3_oc), 915.0);
  EXPECT_EQ(balcia.kwota_oc, QStringLiteral("970,00\u00a0zł"));
  const aa_rec& interrisk = program.slot_of("InterRisk");
  EXPECT_EQ(interrisk.kwota_oc, "980.00 PLN");
  EXPECT_EQ(interrisk.kwota2_oc, "1040.00 PLN");
  EXPECT_TRUE(interrisk.kwota3_oc.isEmpty());
  // Warta's premium came with its own script: the built-in second script did not run.
  EXPECT_EQ(program.slot_of("Warta").ozn, "Warta");
  EXPECT_EQ(program.slot_of("Warta").kwota_oc, QStringLiteral("1\u00a0000,00\u00a0zł"));

  // The calculators got the quote: keys typed into the focused field, values set directly.
  EXPECT_EQ(program.page_value("Compensa", "nazwisko"), QStringLiteral("Wiśniewska"));
  EXPECT_EQ(program.page_value("Link4", "nr_rej"), "WX 4711A");
  EXPECT_EQ(program.page_value("Balcia", "kod"), "00950");
  EXPECT_EQ(program.page_value("InterRisk", "data_od"),
            QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(program.page_value("Warta", "data1_rej"), "18.06.2015");

  // Every insurer tab has lost its calculation-in-progress icon.
  QTabBar* tabs = window.tab_host()->tab_bar();
  ASSERT_EQ(tabs->count(), kInsurers.size() + 1);
  for (int i = 1; i < tabs->count(); ++i) EXPECT_TRUE(tabs->tabIcon(i).isNull()) << tabs->tabText(i).toStdString();

  // The last first premium to arrive is kept in "wait.ini"; which portal came
  // last depends on how fast each answered.
  QStringList first_premiums;
  for (const QString& nazwa : kInsurers) first_premiums << program.slot_of(nazwa).kwota_oc;
  const QString last_premium =
      platform::IniFile(portal::wait_ini_path(program.dir.path())).read_string("OC", "s", "");
  EXPECT_TRUE(first_premiums.contains(last_premium)) << last_premium.toStdString();

  // Compensa grants its discount on the page seconds later; the refresh reads it.
  QElapsedTimer clock;
  clock.start();
  qint64 next_press = 0;
  const bool refreshed = test_support::wait_until(
      [&] {
        if (clock.elapsed() >= next_press && window.findChild<QToolButton*>("btn_refr")->isEnabled()) {
          window.findChild<QToolButton*>("btn_refr")->click();
          next_press = clock.elapsed() + 1500;  // after the one-second rewrite
        }
        return same_amount(program.premium_of("Compensa"), 883.88);
      },
      20000);
  EXPECT_TRUE(refreshed) << program.premium_of("Compensa");
  for (const auto& [nazwa, oc] : expected) {
    if (nazwa != "Compensa") {
      EXPECT_TRUE(same_amount(program.premium_of(nazwa), oc)) << nazwa.toStdString();
    }
  }
  EXPECT_EQ(program.grid_order(),
            (QStringList{"Proama", "Compensa", "Balcia", "Generali", "Link4", "Concordia", "TUW", "AXA",
                         "ErgoHestia/MTU", "InterRisk", "Warta", "Allianz", "Wiener"}));
  // A refresh reads the pages again, but only the script's first reading goes to "wait.ini".
  EXPECT_EQ(platform::IniFile(portal::wait_ini_path(program.dir.path())).read_string("OC", "s", ""), last_premium);

  // A page's developer probe lands in the hidden developer field and moves
  // only the slot's step.
  const int compensa = program.id_of("Compensa");
  const int compensa_slot = window.quote_run()->slot_table().aa_by_id(compensa);
  const QString kwota = program.slot_of("Compensa").kwota_oc;
  window.tab_host()->run_page_code(
      compensa, QStringLiteral("myextension.sendresulttobrowser('sonda', 'msg_%1_test_42');").arg(compensa_slot));
  EXPECT_TRUE(test_support::wait_until([&] { return window.findChild<QLineEdit*>("Edit2")->text() == QStringLiteral("sonda"); }, 10000));
  EXPECT_EQ(program.slot_of("Compensa").step, 42);
  EXPECT_EQ(program.slot_of("Compensa").kwota_oc, kwota);
  EXPECT_FALSE(window.findChild<QWidget*>("ButtonPnl")->isVisible());

  // Closing the window with every tab open: the first request saves and
  // frees the stores and hides the window; the window may close once the
  // last browser has gone.
  window.close();
  EXPECT_EQ(window.stores().Database, nullptr);
  EXPECT_EQ(window.stores().Db_dane, nullptr);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(test_support::wait_until([&] { return window.tab_host()->FCanClose(); }, 20000));
  EXPECT_TRUE(window.tab_host()->AllTabsMarked());
  // The speed factors and ticks went to "wait.ini" on the way out.
  EXPECT_EQ(platform::IniFile(portal::wait_ini_path(program.dir.path())).read_string("Link4", "Tak", ""), "1");
}

// A Warta script that ends without a premium hands over to the program's
// built-in second Warta script, which ticks the variants on the page,
// recalculates and reads the variant grid.
// The demo phone's certificates, scanned: each car is one the demo portals
// list, so every insurer gives a premium and finds the vehicle.
class DemoCertificateRun : public testing::TestWithParam<int> {};

TEST_P(DemoCertificateRun, QuotesOnEveryDemoPortal) {
  const QList<QStringList> certificates = test_support::demo_certificate_fields();
  ASSERT_LT(GetParam(), certificates.size());
  ModalBoxWatch boxes;
  DemoProgram program;
  ASSERT_NO_FATAL_FAILURE(program.start(kInsurers));
  ASSERT_NO_FATAL_FAILURE(program.fill_quote_from_certificate(certificates.at(GetParam())));
  TMainForm& window = *program.window;
  std::set<int> ended;
  QObject::connect(window.quote_run(), &portal::QuoteRunAssembly::script_ended, window.quote_run(),
                   [&](int slot, bool) { ended.insert(slot); });
  window.findChild<QToolButton*>("btn_go")->click();

  const auto every_row_quoted = [&] {
    for (const QString& nazwa : kInsurers)
      if (program.premium_of(nazwa) <= 0 || program.slot_of(nazwa).pojazd.isEmpty()) return false;
    return true;
  };
  const bool all_in = test_support::wait_until(
      [&] { return static_cast<qsizetype>(ended.size()) == kInsurers.size() && every_row_quoted(); }, 150000);
  EXPECT_TRUE(all_in) << ended.size() << " scripts ended; no premium from " << program.missing_premiums().toStdString()
                      << "; boxes: " << boxes.texts.join(" / ").toStdString()
                      << "; warnings: " << program.warnings.join(" / ").toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(program.warnings.isEmpty()) << program.warnings.join('\n').toStdString();
  for (const QString& nazwa : kInsurers)
    EXPECT_TRUE(program.slot_of(nazwa).pojazd.contains(QStringLiteral("SKODA"), Qt::CaseInsensitive))
        << nazwa.toStdString() << ": " << program.slot_of(nazwa).pojazd.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DemoPhone, DemoCertificateRun, testing::Values(0, 1));

TEST(QuoteRunEndToEnd, WartaWithoutAPremiumFallsBackToItsVariantGrid) {
  ModalBoxWatch boxes;
  DemoProgram program;
  ASSERT_NO_FATAL_FAILURE(program.start({"Warta"}, [](std::vector<portal::CatalogueEntry>& entries) {
    for (portal::CatalogueEntry& e : entries) {
      if (e.nazwa != "Warta") continue;
      // The calculator is filled, but the premium is never read.
      const qsizetype cut = e.Sek.indexOf(QStringLiteral("click[#oblicz]"));
      ASSERT_GT(cut, 0);
      e.Sek = e.Sek.left(cut) + QStringLiteral("wait[100]");
    }
  }));
  ASSERT_NO_FATAL_FAILURE(program.fill_quote());

  // The first script's end, then the second script's.
  int ends = 0;
  QObject::connect(program.window->quote_run(), &portal::QuoteRunAssembly::script_ended,
                   program.window->quote_run(), [&](int, bool) { ++ends; });
  program.window->findChild<QToolButton*>("btn_go")->click();
  ASSERT_TRUE(test_support::wait_until([&] { return ends >= 2; }, 90000)) << boxes.texts.join(" / ").toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();

  const aa_rec& warta = program.slot_of("Warta");
  EXPECT_EQ(warta.ozn, "Warta1");
  // The grid's three variants: OC alone, with both extras, and in instalments.
  EXPECT_EQ(parse_amount(warta.kwota_oc), 1000.0);
  EXPECT_EQ(parse_amount(warta.kwota2_oc), 1075.0);
  EXPECT_EQ(parse_amount(warta.kwota3_oc), 1105.0);
  EXPECT_TRUE(same_amount(program.premium_of("Warta"), 1000.0));
  EXPECT_TRUE(program.window->tab_host()->tab_bar()->tabIcon(1).isNull());
}

// The start button, then the window closed at once: nothing of the run may
// fire afterwards on the hidden window with its stores freed.
TEST(QuoteRunEndToEnd, StartThenCloseAtOnceLeavesNothingToFire) {
  ModalBoxWatch boxes;
  DemoProgram program;
  ASSERT_NO_FATAL_FAILURE(program.start({"Compensa"}));
  ASSERT_NO_FATAL_FAILURE(program.fill_quote());
  TMainForm& window = *program.window;
  window.findChild<QToolButton*>("btn_go")->click();
  window.close();
  EXPECT_EQ(window.stores().Database, nullptr);
  // Well past the start button's 100 ms timer.
  test_support::wait_until([] { return false; }, 1000);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(program.warnings.isEmpty()) << program.warnings.join('\n').toStdString();
  EXPECT_EQ(window.tab_host()->count(), 1);
}
