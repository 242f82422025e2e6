// The matchers against a real browser: chained select lists that the page
// refills after a delay, read and set through page code and the page bridge.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"
#include "catalogue_fixture_page.h"
#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "portal/run/bridge_messages.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"
#include "support/demo_folder.h"
#include "support/event_loop_wait.h"

using matching::MatchOutcome;

namespace {

// kId is the browser tab's id and kSlot the 1-based row of the slot table; they differ so that a
// mix-up between them shows.
constexpr int kId = 7;
constexpr int kSlot = 1;

// The four lists are found in four ways (id, name, class, id), matching the selectors in each
// test's params. data-level gives each list's depth in the catalogue.
const char kFourLevelSelects[] =
    R"(<select id="marka" data-level="0"></select><select name="model" data-level="1"></select>)"
    R"(<select class="wersja" data-level="2"></select><select id="nadwozie" data-level="3"></select>)";

// The make value carries a double quote: it must reach the page as data.
const char kFourLevelCatalogue[] = R"JSON([
  {"t": "ALFA ROMEO", "v": "alfa", "c": []},
  {"t": "VOLKSWAGEN", "v": "vw\"1", "c": [
    {"t": "Polo", "v": "polo", "c": []},
    {"t": "Golf", "v": "golf", "c": [
      {"t": "Trendline", "v": "trend", "c": [{"t": "5d - 1595 - 77", "v": "b1595", "c": []}]},
      {"t": "Comfortline", "v": "comfort", "c": [
        {"t": "3d - 1598 - 77", "v": "b3", "c": []},
        {"t": "5d - 1598 - 77", "v": "b5", "c": []},
        {"t": "5d - 1598 cm3 - 77 kW", "v": "bunit", "c": []}]}]}]},
  {"t": "Škoda", "v": "skoda", "c": []}
])JSON";

const char kTwoLevelSelects[] = R"(<select id="marka" data-level="0"></select><select id="model" data-level="1"></select>)";
// The make appears both as "VOLKSWAGEN" and as "VW", and "Golf Plus" comes before "Golf". This
// checks that Balcia takes the "VW" row and the exact model rather than the first one that
// contains it.
const char kTwoLevelCatalogue[] = R"JSON([
  {"t": "VOLKSWAGEN", "v": "volkswagen", "c": [{"t": "Golf", "v": "golf-a", "c": []}]},
  {"t": "VW", "v": "vw", "c": [{"t": "Golf Plus", "v": "golfplus", "c": []}, {"t": "Golf", "v": "golf", "c": []}]},
  {"t": "Śkoda", "v": "skoda", "c": [{"t": "Octavia", "v": "octavia", "c": []}]}
])JSON";

// One insurer's run slot, the matcher engine and the bridge on a browser tab.
struct MatchingBrowserRig {
  // Wires one slot into the engine, the bridge and a browser tab; the tab is added last, once
  // every signal is connected.
  MatchingBrowserRig(const QString& ozn, const QString& params, const QString& page_html) {
    rig.server.route_html("/katalog.html", page_html.toStdString());
    // The page's own catalogue script comes from the demo portals.
    rig.server.serve_folder(QFileInfo(test_support::demo_folder("portals")).absoluteFilePath());
    // The slot table is 1-based, so one slot at index 1 makes ile_aa equal 1.
    table.ile_aa = 1;
    aa_rec& slot = table.aa[kSlot];
    slot.id = kId;
    slot.ozn = ozn;
    slot.params = params;
    slot.t = std::make_shared<SlotTimer>(kId);
    slot.t->set_interval(3600 * 1000);  // switched on, never ticking during the test
    // Counts each start while still enabling the timer, so tests can check both how often the
    // script was let go and that its timer ends up on.
    engine.switch_timer_on = [this](int n) {
      ++timer_starts;
      table.aa[n].t->set_enabled(true);
    };
    // The page's answer for a list comes back through the bridge and drives the engine's next
    // step. A missing list only clears the engine's wait flag.
    QObject::connect(&bridge, &portal::BridgeMessages::matcher_answer, [this](int n) { engine.set_auto(n); });
    QObject::connect(&bridge, &portal::BridgeMessages::list_not_found, [this] { engine.clear_set_auto_wait(); });
    QObject::connect(rig.host.get(), &portal::BrowserTabHost::bridge_message, rig.host.get(),
                     [this](int id, const QString& tag, const QString& value) {
                       // Only "msg" tags go to the bridge. The "pagestate" probes below stay with
                       // the rig, so they never reach the matcher.
                       if (tag.startsWith(QLatin1String("msg"))) bridge.on_bridge_message(id, tag, value);
                     });
    rig.add_tab(kId, ozn, rig.server.url("/katalog.html"), kSlot);
  }
  ~MatchingBrowserRig() {
    // Switches the timer off, if one was made, before the rig and tab are torn down.
    if (table.aa[kSlot].t) table.aa[kSlot].t->set_enabled(false);
  }

  bool wait_loaded() { return rig.wait_for_load(rig.server.url("/katalog.html")); }

  QJsonObject page_state() {
    // Each probe gets a fresh tag from the counter, so an earlier probe's answer in rig.calls is
    // never mistaken for this one.
    const QString tag = QStringLiteral("pagestate%1").arg(++probes);
    rig.host->run_page_code(kId, "myextension.sendresulttobrowser(JSON.stringify(window.pageState()), '" + tag + "');");
    // An empty object is returned when no answer arrives in time, or when none is found with the
    // tag.
    if (!rig.wait_for_tag(tag)) return {};
    for (const auto& call : rig.calls)
      if (call.tag == tag) return QJsonDocument::fromJson(call.value.toUtf8()).object();
    return {};
  }

  // Members are built in the order declared here. page needs rig.host, and engine needs table,
  // page and quote, so this order must stay.
  browser_tests::BrowserRig rig;
  SlotTable table;
  matching::FixedQuoteSource quote;
  matching::ScriptPagePort page{*rig.host};
  matching::MatchingEngine engine{table, page, quote};
  portal::BridgeMessages bridge{table};
  int timer_starts = 0;
  int probes = 0;
};

// Golf 1.6 with 77.2 kW and five doors: the quote that the Golf rows in both catalogues are built
// to fit.
matching::VehicleQuote golf() {
  matching::VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.pojemnosc = 1598;
  q.mockw = 77.2;
  q.drzwi = 5;
  return q;
}

QStringList strings(const QJsonValue& array) {
  QStringList out;
  for (const QJsonValue& v : array.toArray()) out << v.toString();
  return out;
}

TEST(MatchingBrowser, CompensaPicksMakeModelVersionAndBodyOnChainedSelects) {
  MatchingBrowserRig m("Compensa",
                       "marka=#marka\r\nmodel=select[name=\"model\"]\r\nwersja_wyp=.wersja\r\nrodzaj_nad=#nadwozie",
                       matching_tests::chained_select_page(kFourLevelSelects, kFourLevelCatalogue, "[0,200,200,200]"));
  m.quote.quote = golf();
  ASSERT_TRUE(m.wait_loaded());

  m.engine.set_auto(kSlot);
  ASSERT_TRUE(test_support::wait_until([&] { return m.engine.outcome(kSlot) == MatchOutcome::Finished; }, 30000));
  // Trendline is passed over because its only body has capacity 1595. Within Comfortline, the
  // 3-door row and the "cm3 ... kW" row fail, leaving "5d - 1598 - 77". The vehicle text is the
  // chosen texts joined by spaces.
  EXPECT_EQ(m.table.aa[kSlot].pojazd, "VOLKSWAGEN Golf Comfortline 5d - 1598 - 77");
  EXPECT_EQ(m.timer_starts, 1);
  EXPECT_TRUE(m.table.aa[kSlot].t->enabled());

  const QJsonObject state = m.page_state();
  // The make's value arrives with its double quote intact, so the setters handed it to the page as
  // data.
  EXPECT_EQ(strings(state["values"]), QStringList({"vw\"1", "golf", "comfort", "b5"}));
  EXPECT_EQ(strings(state["texts"]), QStringList({"VOLKSWAGEN", "Golf", "Comfortline", "5d - 1598 - 77"}));
  // The setters' events reach the page in order: focus, change, blur on each list.
  const QString log = state["log"].toString();
  EXPECT_TRUE(log.startsWith("0:focus:,0:change:vw\"1,0:blur:vw\"1,1:focus:,1:change:golf,1:blur:golf")) << log.toStdString();
  EXPECT_TRUE(log.endsWith("3:focus:,3:change:b5,3:blur:b5")) << log.toStdString();
}

TEST(MatchingBrowser, InterRiskListSlowerThanTheReadDelayStops) {
  // The models come 800 ms after the make is set; the matcher reads at 500 ms
  // and sees only the placeholder, so every make runs out and it stops.
  MatchingBrowserRig m("InterRisk", "fmarka=#marka\r\nfmodel=select[name=\"model\"]\r\nfwersja=.wersja\r\nfnad=#nadwozie",
                       matching_tests::chained_select_page(kFourLevelSelects, kFourLevelCatalogue, "[0,800,200,200]"));
  m.quote.quote = golf();
  ASSERT_TRUE(m.wait_loaded());

  m.engine.set_auto(kSlot);
  ASSERT_TRUE(test_support::wait_until([&] { return m.engine.outcome(kSlot) == MatchOutcome::Stopped; }, 30000));
  EXPECT_EQ(m.timer_starts, 0);
  EXPECT_EQ(m.table.aa[kSlot].pojazd, "");
  EXPECT_FALSE(m.engine.set_auto_wait());
}

TEST(MatchingBrowser, BalciaWaitsLongerForItsSlowModelList) {
  // Models arrive 700 ms after the make: later than the usual read, within Balcia's.
  MatchingBrowserRig m("Balcia", "fmarka=#marka\r\nfmodel=#model",
                       matching_tests::chained_select_page(kTwoLevelSelects, kTwoLevelCatalogue, "[0,700]"));
  m.quote.quote = golf();
  ASSERT_TRUE(m.wait_loaded());

  m.engine.set_auto(kSlot);
  ASSERT_TRUE(test_support::wait_until([&] { return m.engine.outcome(kSlot) == MatchOutcome::Finished; }, 30000));
  // The models arrive 700 ms after the make is set, which this shows is still inside Balcia's read
  // delay.
  EXPECT_EQ(m.table.aa[kSlot].pojazd, "VW Golf");
  const QJsonObject state = m.page_state();
  EXPECT_EQ(strings(state["values"]), QStringList({"vw", "golf"}));
  EXPECT_EQ(m.timer_starts, 1);
}

TEST(MatchingBrowser, MissingListAnswersNoneAndTheSlotWaits) {
  MatchingBrowserRig m("Balcia", "fmarka=#marka\r\nfmodel=#brak",
                       matching_tests::chained_select_page(kTwoLevelSelects, kTwoLevelCatalogue, "[0,100]"));
  m.quote.quote = golf();
  ASSERT_TRUE(m.wait_loaded());

  m.engine.set_auto(kSlot);
  // The model selector "#brak" matches no element, so the model request's answer comes back as
  // "none". The test waits for that answer's tag rather than for an outcome.
  ASSERT_TRUE(test_support::wait_until([&] { return m.rig.has_tag("msg_1_mdl_2"); }, 30000));
  EXPECT_FALSE(m.engine.set_auto_wait());
  // The make stays set, no timer starts and the engine's wait flag is cleared, but the slot itself
  // stays Waiting.
  EXPECT_EQ(m.engine.outcome(kSlot), MatchOutcome::Waiting);
  EXPECT_EQ(m.page_state()["values"].toArray().at(0).toString(), "vw");
  EXPECT_EQ(m.timer_starts, 0);
}

}  // namespace
