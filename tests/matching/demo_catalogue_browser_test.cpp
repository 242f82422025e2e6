// The matchers on the demo portals: the catalogue lists of the demo
// calculators, driven with the catalogue parameters of the demo insurers.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabBar>

#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "portal/run/bridge_messages.h"
#include "portal/slots/run_slot.h"
#include "platform/ini_file.h"
#include "portal/slots/slot_timer.h"
#include "quote/kind_dictionary.h"
#include "support/browser_test_rig.h"
#include "support/demo_folder.h"
#include "support/event_loop_wait.h"

using matching::MatchOutcome;

namespace {

// kId is the tab id used by add_tab and run_page_code. kSlot is the slot index in the table and
// the number inside every bridge tag, msg_2_....
constexpr int kId = 11;
constexpr int kSlot = 2;

QString demo_path(const QString& sub) { return test_support::demo_folder(sub); }

// The parameter text as the catalogue stores it: CR LF line ends.
QString demo_params(const QString& folder) {
  // A missing file gives an empty string, which DemoCatalogue's check on params catches.
  QFile file(demo_path("catalogue/" + folder + "/params.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QString text = QString::fromUtf8(file.readAll());
  // Line ends are first reduced to LF. The second replace then turns every end, CR LF or bare LF,
  // into exactly one CR LF rather than CR CR LF.
  text.replace("\r\n", "\n");
  text.replace("\n", "\r\n");
  return text;
}

// The portal's name of a passenger car, from the insurer's vehicle-kind dictionary.
QString demo_passenger_car(const QString& folder) {
  const platform::IniFile definition(demo_path("catalogue/" + folder + "/definicja.ini"));
  // The dictionary string is key Slownik_poj of section TU in definicja.ini, empty when absent;
  // kind 1 is looked up in it.
  return quote::lookup_kind_value(definition.read_string("TU", "Slownik_poj", ""), 1);
}

// The texts the calculators' select lists show.
const char kShownSelects[] =
    "JSON.stringify(Array.prototype.map.call(document.querySelectorAll('select[data-level]'), function (s) {"
    " return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : ''; }))";
// The texts the select lists of a calculator's catalogue block show.
const char kShownCatalogue[] =
    "JSON.stringify(Array.prototype.map.call(document.querySelectorAll('#katalog select'), function (s) {"
    " return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : ''; }))";
// The same on the AXA calculator, then its production year and the id of the checked version radio.
const char kShownAxa[] =
    "JSON.stringify(Array.prototype.map.call(document.querySelectorAll('#katalog select'), function (s) {"
    " return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : ''; }).concat(["
    " document.getElementById('productionYear').value,"
    " (document.querySelector('input[name=version]:checked') || {id: ''}).id]))";
// What the searchable drop-downs of the Warta calculator hold.
const char kShownDropDowns[] = "JSON.stringify(window.wybranyPojazd())";

// A 2015 petrol Octavia with 1598 cm3, 77 kW and 5 doors is the vehicle every demo calculator is
// expected to find.
matching::VehicleQuote octavia() {
  matching::VehicleQuote q;
  q.marka = "Skoda";
  q.model = "Octavia";
  q.rok_prod = 2015;
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 77.0;
  q.drzwi = 5;
  return q;
}

// One demo insurer's calculator in a tab, with its run slot, the engine and the bridge.
struct DemoPortalRig {
  DemoPortalRig(const char* folder, const char* ozn, const matching::VehicleQuote& q, const QString& query = {})
      : quote(q) {
    // The demo portals folder is served and the insurer's calculator page is addressed, optionally
    // with a query. The slot at kSlot gets the insurer's parameters, and ile_aa is set to kSlot so
    // that slot is in use.
    rig.server.serve_folder(QFileInfo(demo_path("portals")).absoluteFilePath());
    address = rig.server.url(std::string("/") + folder + "/kalkulator.html" + query.toStdString());
    table.ile_aa = kSlot;
    aa_rec& slot = table.aa[kSlot];
    slot.id = kId;
    slot.ozn = QString::fromUtf8(ozn);
    slot.params = demo_params(QString::fromUtf8(folder));
    quote.kind_value = demo_passenger_car(QString::fromUtf8(folder));
    // Counting timer starts lets tests check that a finish releases the script once and a stop
    // never does.
    engine.switch_timer_on = [this](int) { ++timer_starts; };
    // These two connections carry the page's answers back into the engine. A matcher answer
    // re-enters the engine for the slot it names, and a missing list clears the engine's wait.
    QObject::connect(&bridge, &portal::BridgeMessages::matcher_answer, [this](int n) { engine.set_auto(n); });
    QObject::connect(&bridge, &portal::BridgeMessages::list_not_found, [this] { engine.clear_set_auto_wait(); });
    QObject::connect(rig.host.get(), &portal::BrowserTabHost::bridge_message, rig.host.get(),
                     [this](int id, const QString& tag, const QString& value) {
                       // Only tags starting with "msg" go to the bridge. The probe answers of eval
                       // stay in rig.calls for eval to read.
                       if (tag.startsWith(QLatin1String("msg"))) bridge.on_bridge_message(id, tag, value);
                     });
    // The tab is added last, after every connection is in place.
    rig.add_tab(kId, slot.ozn, address, kSlot);
  }

  aa_rec& slot() { return table.aa[kSlot]; }

  bool run_matching(MatchOutcome until = MatchOutcome::Finished) {
    // Returns false when the page does not load, or when the outcome does not reach until within
    // 30 seconds. Waiting for Stopped serves the no-fit tests.
    if (!rig.wait_for_load(address)) return false;
    engine.set_auto(kSlot);
    return test_support::wait_until([&] { return engine.outcome(kSlot) == until; }, 30000);
  }

  QString eval(const QString& expression) {
    // Each probe gets its own tag, probe1, probe2 and so on, so an answer cannot be mistaken for
    // an earlier one.
    const QString tag = QStringLiteral("probe%1").arg(++probes);
    // The expression is wrapped in String(...) so that every answer, numbers and null included,
    // comes back as text.
    rig.host->run_page_code(kId, "myextension.sendresulttobrowser(String(" + expression + "), '" + tag + "');");
    if (!rig.wait_for_tag(tag)) return QStringLiteral("<no answer>");
    // rig.calls holds the messages received, in order, and the first one with the probe's tag is
    // the answer.
    for (const auto& call : rig.calls)
      if (call.tag == tag) return call.value;
    return QString();
  }

  QStringList shown(const char* expression) {
    QStringList texts;
    // The expression must yield a JSON array of strings. Anything else, "<no answer>" included,
    // parses to no array and gives an empty list.
    for (const QJsonValue& v : QJsonDocument::fromJson(eval(QString::fromUtf8(expression)).toUtf8()).array())
      texts << v.toString();
    return texts;
  }

  int requests_of(const QString& kind) const {
    // Counts the requests the matcher sent for one list kind. The prefix ends with an underscore,
    // so "mdl" does not also count "mdlallianz".
    int count = 0;
    for (const auto& call : rig.calls)
      if (call.tag.startsWith(QStringLiteral("msg_%1_%2_").arg(kSlot).arg(kind))) ++count;
    return count;
  }

  // Members are built in declaration order. The rig exists before the page port takes its host,
  // and the table, page and quote exist before the engine and bridge that refer to them, so
  // reordering would hand out references to unbuilt members.
  browser_tests::BrowserRig rig;
  QUrl address;
  SlotTable table;
  matching::FixedQuoteSource quote;
  matching::ScriptPagePort page{*rig.host};
  matching::MatchingEngine engine{table, page, quote};
  portal::BridgeMessages bridge{table};
  int timer_starts = 0;
  int probes = 0;
};

struct DemoCase {
  const char* name;
  // folder is looked up under both portals and catalogue, ozn labels the slot, pojazd is the
  // expected vehicle text, and shown_expression is the script whose JSON array is compared with
  // shown.
  const char* folder;
  const char* ozn;
  const char* pojazd;
  const char* shown_expression;
  std::vector<const char*> shown;  // the texts the catalogue lists show at the end
};

class DemoCatalogue : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoCatalogue, MatcherPicksTheVehicleOnTheDemoCalculator) {
  // Each portal gets the same Octavia quote. After the finish, the test checks the slot's pojazd,
  // a single timer start and the texts the calculator shows.
  const DemoCase& c = GetParam();
  DemoPortalRig m(c.folder, c.ozn, octavia());
  // An empty parameter text means the catalogue file was not found.
  ASSERT_FALSE(m.slot().params.isEmpty());
  ASSERT_TRUE(m.run_matching()) << "outcome " << static_cast<int>(m.engine.outcome(kSlot));
  EXPECT_EQ(m.slot().pojazd, QString::fromUtf8(c.pojazd));
  EXPECT_EQ(m.timer_starts, 1);
  QStringList want;
  for (const char* text : c.shown) want << QString::fromUtf8(text);
  EXPECT_EQ(m.shown(c.shown_expression), want);
}

// The Generali and Proama calculators show seven lists: make, year, fuel, capacity range, doors,
// model and version.
const std::vector<const char*> kSevenLists = {
    "SKODA", "2015", "Benzyna", "1401 - 1600", "4/5", "Octavia", "1.6 MPI (5D, 1598, 77KW)"};

// pojazd need not join the shown texts: Link4's leaves out the model, and AXA's is the radio id
// without its first 16 characters. Case names are identifiers, because an ozn such as
// "ErgoHestia/MTU" cannot serve as a gtest name.
INSTANTIATE_TEST_SUITE_P(
    Portals, DemoCatalogue,
    ::testing::Values(DemoCase{"Compensa",
                               "compensa",
                               "Compensa",
                               "SKODA Octavia Podstawowa 5d - 1598 - 77",
                               kShownSelects,
                               {"SKODA", "Octavia", "Podstawowa", "5d - 1598 - 77"}},
                      DemoCase{"InterRisk",
                               "interrisk",
                               "InterRisk",
                               "SKODA Octavia Podstawowa 5d - 1598 - 77",
                               kShownSelects,
                               {"SKODA", "Octavia", "Podstawowa", "5d - 1598 - 77"}},
                      DemoCase{"Balcia", "balcia", "Balcia", "SKODA Octavia", kShownSelects, {"SKODA", "Octavia"}},
                      DemoCase{"Generali", "generali", "Generali", "SKODA Octavia 1.6 MPI (5D, 1598, 77KW)",
                               kShownSelects, kSevenLists},
                      DemoCase{"Proama", "proama", "Proama", "SKODA Octavia 1.6 MPI (5D, 1598, 77KW)", kShownSelects,
                               kSevenLists},
                      DemoCase{"Warta",
                               "warta",
                               "Warta",
                               "SKODA OCTAVIA 1.6 MPI j.: 1598 moc: 77 kW",
                               kShownDropDowns,
                               {"SKODA", "2015", "Benzyna", "OCTAVIA", "1.6 MPI j.: 1598 moc: 77 kW"}},
                      DemoCase{"Concordia",
                               "concordia",
                               "Concordia",
                               "SKODA Octavia 1.6 MPI, 5 d, 77 kW",
                               kShownCatalogue,
                               {"SKODA", "Octavia", "1598 cm3", "5 miejsc", "1.6 MPI, 5 d, 77 kW"}},
                      DemoCase{"AXA",
                               "axa",
                               "AXA",
                               "SKODA Octavia 1.6 MPI 77 kW Active",
                               kShownAxa,
                               {"SKODA", "po lewej stronie", "Octavia", "Benzyna", "1598 cm3", "77 kW (105 KM)",
                                "Liftback", "5", "2015", "version-radio-0-1.6 MPI 77 kW Active"}},
                      DemoCase{"Wiener",
                               "wiener",
                               "Wiener",
                               "SKODA OCTAVIA (1598 ccm, 77KW) 1.6 MPI Active",
                               kShownCatalogue,
                               {"SKODA", "2015", "Benzyna", "1401 - 1600", "OCTAVIA (1598 ccm, 77KW)",
                                "1.6 MPI Active"}},
                      DemoCase{"TUW",
                               "tuw",
                               "TUW",
                               "SKODA Octavia 1.6 MPI Active",
                               kShownDropDowns,
                               {"SKODA", "Octavia", "5 drzwi", "Benzyna", "1598 cm3", "77 kW (105 KM)",
                                "1.6 MPI Active"}},
                      DemoCase{"Link4",
                               "link4",
                               "Link4",
                               "SKODA 1.6 MPI Style",
                               kShownDropDowns,
                               {"SKODA", "Octavia", "benzyna", "1.6 MPI Style"}},
                      DemoCase{"Allianz",
                               "allianz",
                               "Allianz",
                               "SKODA Octavia 1.6 MPI - Style - 5D - 1598 - 77 - 5",
                               kShownDropDowns,
                               {"SKODA", "Octavia", "1.6 MPI - Style - 5D - 1598 - 77 - 5"}},
                      DemoCase{"ErgoHestia",
                               "ergohestia",
                               "ErgoHestia/MTU",
                               "SKODA OCTAVIA 1.6 MPI",
                               kShownDropDowns,
                               {"Samochód osobowy", "2015", "SKODA", "OCTAVIA", "Benzyna", "1.6 MPI 77 kW"}}),
    [](const ::testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.name); });

struct NoFitCase {
  const char* name;
  const char* folder;
  const char* ozn;
  qint64 pojemnosc;
  double mockw;
};

class DemoCatalogueNoFit : public ::testing::TestWithParam<NoFitCase> {};

// Every way on is tried and the matcher ends, stopped: it neither repeats its
// requests nor waits for an answer that never comes, and the script stays halted.
TEST_P(DemoCatalogueNoFit, MatcherEndsStoppedOnTheDemoCalculator) {
  // One value is changed so no entry can fit, while the rest of the Octavia quote still leads the
  // matcher down the lists.
  matching::VehicleQuote q = octavia();
  q.pojemnosc = GetParam().pojemnosc;
  q.mockw = GetParam().mockw;
  DemoPortalRig m(GetParam().folder, GetParam().ozn, q);
  ASSERT_TRUE(m.run_matching(MatchOutcome::Stopped)) << "outcome " << static_cast<int>(m.engine.outcome(kSlot));
  EXPECT_EQ(m.timer_starts, 0);
  EXPECT_FALSE(m.engine.set_auto_wait());
  EXPECT_EQ(m.slot().pojazd, "");
  // The make list is read exactly once, so going back through the lists never requests it again.
  EXPECT_EQ(m.requests_of("mar"), 1);
}

// Each row changes one value: 60 kW instead of 77 kW, or 3500 cm3 for the Wiener capacity ranges.
INSTANTIATE_TEST_SUITE_P(
    Portals, DemoCatalogueNoFit,
    ::testing::Values(NoFitCase{"ConcordiaNoVersionWithThePower", "concordia", "Concordia", 1598, 60.0},
                      NoFitCase{"AxaNoPowerValue", "axa", "AXA", 1598, 60.0},
                      NoFitCase{"WienerCapacityInNoRange", "wiener", "Wiener", 3500, 77.0},
                      NoFitCase{"TuwNoPowerValue", "tuw", "TUW", 1598, 60.0}),
    [](const ::testing::TestParamInfo<NoFitCase>& info) { return std::string(info.param.name); });

TEST(DemoCatalogueWarta, BehindAnotherTabTheRegistrationPlaceIsPressedBeforeTheMakesAreRead) {
  matching::VehicleQuote q = octavia();
  // With zzagranicy set, the page's chosen registration place must be the EX one, as checked
  // below.
  q.zzagranicy = true;
  DemoPortalRig m("warta", "Warta", q);
  // Another insurer's tab is the one shown.
  m.rig.add_tab(12, "Inny", m.rig.server.url("/index.html"), 3);
  // The other tab is made current, so the Warta page is not the visible one while matching runs.
  m.rig.host->setCurrentIndex(m.rig.host->SearchTab_id(12));
  ASSERT_NE(m.rig.host->currentIndex(), m.rig.host->SearchTab_id(kId));
  ASSERT_TRUE(m.run_matching());
  EXPECT_EQ(m.slot().pojazd, "SKODA OCTAVIA 1.6 MPI j.: 1598 moc: 77 kW");
  EXPECT_EQ(m.eval("document.querySelector('.miejsce.wybrane').id"),
            "calculation-vehicle-first-registration-place-select-EX");
  // The make select holds SKODA after the matcher's choice.
  EXPECT_EQ(m.eval("document.getElementById('calculation-vehicle-ie-make-select').value"), "SKODA");
  // Models and types are pressed with an empty search text, which leaves their boxes empty.
  EXPECT_EQ(m.eval("document.getElementById('calculation-vehicle-ie-make-select-search').value"), "SKODA");
  EXPECT_EQ(m.eval("document.getElementById('calculation-vehicle-ie-type-select-search').value"), "");
  // Each path the page sent for an item finds that item again.
  for (int i = 1; i <= m.slot().ile_mar; ++i) {
    // Each stored value is a selector. Wrapping it in a one-element JSON array and taking [0]
    // turns it into a quoted JavaScript string literal, whatever quotes it holds.
    EXPECT_EQ(m.eval("document.querySelector(" +
                     QString::fromUtf8(QJsonDocument(QJsonArray{m.slot().mar[i].v}).toJson(QJsonDocument::Compact)) +
                     "[0]).getAttribute('data-option-name')"),
              m.slot().mar[i].n);
  }
}

TEST(DemoCatalogueWarta, MakeAlreadyChosenFinishesWithoutReadingTheCatalogue) {
  // The query opens the page with SKODA already chosen. One spr request is sent, no make list is
  // read, and pojazd takes the quote's own texts.
  DemoPortalRig m("warta", "Warta", octavia(), "?marka=SKODA");
  ASSERT_TRUE(m.run_matching());
  EXPECT_EQ(m.slot().pojazd, "Skoda Octavia");
  EXPECT_EQ(m.requests_of("spr"), 1);
  EXPECT_EQ(m.requests_of("mar"), 0);
  EXPECT_EQ(m.timer_starts, 1);
}

TEST(DemoCatalogueTuw, TooStrongEngineOfACloseCapacityIsLeftForTheNextCapacity) {
  DemoPortalRig m("tuw", "TUW", octavia());
  ASSERT_TRUE(m.run_matching());
  // 1596 cm3 fits first; its only power (81 kW) does not, so 1598 cm3 follows.
  EXPECT_EQ(m.requests_of("poj"), 1);
  // The nad list is read once for each capacity tried, 1596 and then 1598.
  EXPECT_EQ(m.requests_of("nad"), 2);
  EXPECT_EQ(m.eval("document.getElementById('tuw_pojemnosc').value"), "1598");
  EXPECT_EQ(m.eval("document.getElementById('tuw_marka').value"), "SKODA");
}

TEST(DemoCatalogueLink4, ItemsAreClickedByTheirPaths) {
  DemoPortalRig m("link4", "Link4", octavia());
  ASSERT_TRUE(m.run_matching());
  // The stored make value is a selector path, here an id selector.
  EXPECT_EQ(m.slot().mar[m.slot().i_mar].v, "#brand-skoda");
  // Radios without an id are named by their place; every path finds its radio, beside its label.
  QStringList labels;
  for (int i = 1; i <= m.slot().ile_mar; ++i) {
    // Each path is quoted as in the Warta test, and the label after the radio names the make.
    labels << m.eval("document.querySelector(" +
                     QString::fromUtf8(QJsonDocument(QJsonArray{m.slot().mar[i].v}).toJson(QJsonDocument::Compact)) +
                     "[0]).nextElementSibling.textContent");
  }
  EXPECT_EQ(labels, QStringList({"FIAT", "OPEL", "SKODA", "TOYOTA", "VOLKSWAGEN"}));
  // mar[2] is OPEL, a radio without an id, so its path runs from the #kalkulator block by child
  // position.
  EXPECT_TRUE(m.slot().mar[2].v.startsWith("#kalkulator > DIV:nth-child(")) << m.slot().mar[2].v.toStdString();
  // After the fuel choice the l4_paliwo select holds the value 1.
  EXPECT_EQ(m.eval("document.getElementById('l4_paliwo').value"), "1");
}

TEST(DemoCatalogueAllianz, ChoicesOverwriteTheSelectsAndTheScriptWentOnAtTheModel) {
  DemoPortalRig m("allianz", "Allianz", octavia());
  int requests_at_release = -1;
  // The replacement still counts starts. It also records how many version lists had been requested
  // when the script was released.
  m.engine.switch_timer_on = [&](int) {
    ++m.timer_starts;
    requests_at_release = m.requests_of("wer");
  };
  ASSERT_TRUE(m.run_matching());
  EXPECT_EQ(m.timer_starts, 1);
  EXPECT_EQ(requests_at_release, 0);  // before any version was read
  // "Octavia | Combi" weighs as much as "Octavia" and comes first; none of its versions fits.
  EXPECT_EQ(m.requests_of("mdlallianz"), 1);
  // Two version lists are read: first the Combi's, where none fits, then the plain Octavia's.
  EXPECT_EQ(m.requests_of("wer"), 2);
  // window.opcjeList is a page helper. Its three entries show the make, model and version selects
  // holding the codes of the chosen items.
  EXPECT_EQ(m.shown("JSON.stringify(window.opcjeList())"),
            QStringList({"SKODA|SKODA", "SK-OCT|SK-OCT", "SK-OCT-1598-77-5D|SK-OCT-1598-77-5D"}));
  // The fuel select holds BG after the fuel choice.
  EXPECT_EQ(m.eval("document.getElementById('a_paliwo').value"), "BG");
}

TEST(DemoCatalogueErgoHestia, ModelByItsPlaceAndTheScrolledTable) {
  DemoPortalRig m("ergohestia", "ErgoHestia/MTU", octavia());
  ASSERT_TRUE(m.run_matching());
  // selectedIndex 3 is the fourth option: the model is chosen by its place in the list.
  EXPECT_EQ(m.eval("document.querySelector('[ng-model=\"tplData.euSearchHelper.dependencySelects.model\"]')"
                   ".selectedIndex"),
            "3");
  // The fitting row lies past the first rows: the table was scrolled to its end.
  EXPECT_EQ(m.eval("window.wierszeTabeli()"), "7");
  // The page's vehicle description shows the same text the slot stores as pojazd.
  EXPECT_EQ(m.eval("document.getElementById('pojazd_opis').textContent"), "SKODA OCTAVIA 1.6 MPI");
}

}  // namespace
