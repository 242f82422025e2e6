// The matchers on the demo portals: the catalogue lists of the demo
// calculators, driven with the catalogue parameters of the demo insurers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"
#include "matching/matching_engine.h"
#include "matching/ui/tab_host_page_port.h"
#include "portal/run/bridge_messages.h"
#include "portal/run/run_slot.h"
#include "portal/script/slot_timer.h"
#include "support/event_loop_wait.h"
#include "support/demo_folder.h"

using matching::MatchOutcome;

namespace {

constexpr int kId = 11;
constexpr int kSlot = 2;

QString demo_path(const QString& sub) {
  return test_support::demo_folder(sub);
}

// The parameter text as the catalogue stores it: CR LF line ends.
QString demo_params(const QString& folder) {
  QFile file(demo_path("catalogue/" + folder + "/params.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QString text = QString::fromUtf8(file.readAll());
  text.replace("\r\n", "\n");
  text.replace("\n", "\r\n");
  return text;
}

struct DemoCase {
  const char* name;
  const char* folder;
  const char* ozn;
  const char* pojazd;
  std::vector<const char*> shown;  // the texts the catalogue lists show at the end
};

class DemoCatalogue : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoCatalogue, MatcherPicksTheVehicleOnTheDemoCalculator) {
  const DemoCase& c = GetParam();
  browser_tests::BrowserRig rig;
  rig.server.serve_folder(QFileInfo(demo_path("portals")).absoluteFilePath());
  const QUrl address = rig.server.url(std::string("/") + c.folder + "/kalkulator.html");

  SlotTable table;
  table.ile_aa = kSlot;
  aa_rec& slot = table.aa[kSlot];
  slot.id = kId;
  slot.ozn = QString::fromUtf8(c.ozn);
  slot.params = demo_params(QString::fromUtf8(c.folder));
  ASSERT_FALSE(slot.params.isEmpty());

  matching::VehicleQuote q;
  q.marka = "Skoda";
  q.model = "Octavia";
  q.pojemnosc = 1598;
  q.mockw = 77.0;
  q.drzwi = 5;
  matching::FixedQuoteSource quote(q);
  matching::TabHostPagePort page(*rig.host);
  matching::MatchingEngine engine(table, page, quote);
  int timer_starts = 0;
  engine.switch_timer_on = [&](int) { ++timer_starts; };
  portal::BridgeMessages bridge(table);
  bridge.hooks().set_auto = [&](int n) { engine.set_auto(n); };
  bridge.hooks().clear_set_auto_wait = [&] { engine.clear_set_auto_wait(); };
  QObject::connect(rig.host.get(), &portal::BrowserTabHost::bridge_message, rig.host.get(),
                   [&](int id, const QString& tag, const QString& value) {
                     if (tag.startsWith(QLatin1String("msg"))) bridge.on_bridge_message(id, tag, value);
                   });

  rig.add_tab(kId, slot.ozn, address, kSlot);
  ASSERT_TRUE(rig.wait_for_load(address));
  engine.set_auto(kSlot);
  ASSERT_TRUE(test_support::wait_until([&] { return engine.outcome(kSlot) == MatchOutcome::Finished; }, 30000));
  EXPECT_EQ(slot.pojazd, QString::fromUtf8(c.pojazd));
  EXPECT_EQ(timer_starts, 1);

  rig.host->run_page_script(kId,
                            "myextension.sendresulttobrowser(JSON.stringify(Array.prototype.map.call("
                            "document.querySelectorAll('select[data-level]'), function (s) {"
                            " return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : ''; })), 'shown');");
  ASSERT_TRUE(rig.wait_for_tag("shown"));
  QStringList shown;
  for (const auto& call : rig.calls) {
    if (call.tag != "shown") continue;
    for (const QJsonValue& v : QJsonDocument::fromJson(call.value.toUtf8()).array()) shown << v.toString();
  }
  QStringList want;
  for (const char* text : c.shown) want << QString::fromUtf8(text);
  EXPECT_EQ(shown, want);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, DemoCatalogue,
    ::testing::Values(DemoCase{"Compensa", "compensa", "Compensa", "SKODA Octavia Podstawowa 5d - 1598 - 77",
                               {"SKODA", "Octavia", "Podstawowa", "5d - 1598 - 77"}},
                      DemoCase{"InterRisk", "interrisk", "InterRisk", "SKODA Octavia Podstawowa 5d - 1598 - 77",
                               {"SKODA", "Octavia", "Podstawowa", "5d - 1598 - 77"}},
                      DemoCase{"Balcia", "balcia", "Balcia", "SKODA Octavia", {"SKODA", "Octavia"}}),
    [](const ::testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.name); });

}  // namespace
