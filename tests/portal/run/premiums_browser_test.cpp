// Premiums read back from real pages: scripts read one or two premium
// variants through the page bridge, the insurer table gets the premium of the
// rule of three variants with the vehicle, the tab icon goes, "wait.ini"
// keeps the last first premium; the refresh reads the pages again.
#include <QTabBar>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/memtable/memtable.h"
#include "support/browser_test_rig.h"
#include "platform/ini_file.h"
#include "portal/run/bridge_messages.h"
#include "portal/insurers/insurer_grid_sort.h"
#include "portal/run/premiums.h"
#include "portal/run/refresh.h"
#include "portal/slots/run_slot.h"
#include "support/test_runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
#include "support/event_loop_wait.h"

namespace {

// A calculator page that shows its premiums a moment after loading, as a
// portal does after its own computation.
std::string premium_page(const std::string& oc, const std::string& oc2) {
  // The amounts are spliced into the HTML as raw markup, so "&nbsp;" reaches the page as an entity
  // and its text comes back as U+00A0. The 200 ms timeout means the spans exist only after a
  // delay, and the scripts wait before reading them.
  return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Kalkulacja</title></head><body>
<div id="wynik"></div>
<script>
setTimeout(function () {
  document.getElementById('wynik').innerHTML =
    '<span id="oc">)HTML" + oc + R"HTML(</span><span class="wariant" id="oc2">)HTML" + oc2 + R"HTML(</span>';
}, 200);
</script></body></html>)HTML";
}

// One insurer's row and tab: id, name, the page path on the test server, the script run in its
// slot, and the vehicle text written with the premium.
struct Insurer {
  int id;
  QString nazwa;
  std::string path;
  QString script;
  QString pojazd;
};

// The insurer table as the results' view; the cursor is not looked at here.
class TableView : public portal::ResultsView {
 public:
  explicit TableView(memtable::MemTable& ttu) : ttu_(ttu) {}
  // Writes into the shared MemTable, so the grid order and the oc values can be read back from the
  // same rows.
  bool write_result(int id, double oc, const QString& pojazd) override {
    return portal::write_premium_row(ttu_, id, oc, pojazd);
  }
  void set_wait_cursor(bool) override {}

 private:
  memtable::MemTable& ttu_;
};

// A run over the rig's tabs: the slots, the script runner, the bridge, the
// results in an insurer table, the refresh.
struct PremiumRun {
  // The initialisers depend on declaration order: runner_host needs *table and stop_work, view
  // needs ttu, and bridge and refresh need *table. All of these are declared before the members
  // that use them, so the order must be kept when fields are added.
  PremiumRun(browser_tests::BrowserRig& rig, const std::vector<Insurer>& insurers)
      : table(std::make_unique<SlotTable>()),
        runner_host(*table, stop_work),
        runner(runner_host, *rig.host),
        view(ttu),
        bridge(*table),
        refresh(*table, *rig.host, view) {
    ttu.set_columns({{"id", memtable::ColumnType::Integer, 0},
                     memtable::text_column("nazwa"),
                     {"tak", memtable::ColumnType::Boolean, 0},
                     {"oc", memtable::ColumnType::Float, 0},
                     memtable::text_column("pojazd")});
    ttu.open();
    // Slots are numbered from 1, so insurer i - 1 of the vector fills slot i, and ile_aa bounds
    // the slots in use.
    table->ile_aa = static_cast<int>(insurers.size());
    for (int n = 1; n <= table->ile_aa; ++n) {
      const Insurer& insurer = insurers[static_cast<size_t>(n - 1)];
      const int row = ttu.append_row();
      ttu.set_value(row, u"id", insurer.id);
      ttu.set_value(row, u"nazwa", insurer.nazwa);
      ttu.set_value(row, u"tak", true);
      ttu.set_value(row, u"oc", 0.0);
      aa_rec& slot = table->aa[n];
      slot.reset();
      slot.id = insurer.id;
      slot.ozn = insurer.nazwa;
      slot.s = insurer.script;
      slot.pojazd = insurer.pojazd;
      slot.working = true;
      // Each slot gets its own timer keyed by the insurer id. On a tick the handler finds the slot
      // by id, disables the timer and runs one script step. The timer starts again only when the
      // bridge emits slot_timer_wanted, so a script advances one step per wanted tick.
      slot.t = std::make_shared<SlotTimer>(insurer.id);
      slot.t->on_timer = [this](int id) {
        const int at = table->aa_by_id(id);
        table->aa[at].t->set_enabled(false);
        runner.make_step(id);
      };
    }
    // When a slot's script finishes, its premium goes through wstaw_kwota_oc into the table view,
    // which also clears the tab's progress flag.
    runner_host.on_wstaw = [this, &rig](int n) { portal::wstaw_kwota_oc(*table, n, *rig.host, view); };
    QObject::connect(&bridge, &portal::BridgeMessages::slot_timer_wanted, [this](int n) {
      if (table->aa[n].t) table->aa[n].t->set_enabled(true);
    });
    // wait_ini is read when the signal fires, not at connect time, so the test may set it after
    // construction but before any premium arrives.
    QObject::connect(&bridge, &portal::BridgeMessages::premium_read,
                     [this](const QString& text) { portal::write_last_premium(wait_ini, text); });
    // rig.host is also the context object, so Qt drops this connection when the host is destroyed.
    QObject::connect(rig.host.get(), &portal::BrowserTabHost::bridge_message, rig.host.get(),
                     [this](int id, const QString& tag, const QString& value) {
                       bridge.on_bridge_message(id, tag, value);
                     });
  }

  // Returns -1 for an id with no row, to tell it apart from a row holding a premium of 0.
  double oc_of(int id) const {
    for (int row = 0; row < ttu.row_count(); ++row)
      if (ttu.integer(row, u"id") == id) return ttu.number(row, u"oc");
    return -1;
  }
  QString pojazd_of(int id) const {
    for (int row = 0; row < ttu.row_count(); ++row)
      if (ttu.integer(row, u"id") == id) return ttu.text(row, u"pojazd");
    return QString();
  }
  // Insurer ids in the grid's order.
  std::vector<int> grid_order() const {
    // Sorts row indices with the same key and comparison the insurer grid uses, then maps them to
    // ids.
    std::vector<int> rows(static_cast<size_t>(ttu.row_count()));
    for (int i = 0; i < ttu.row_count(); ++i) rows[static_cast<size_t>(i)] = i;
    std::sort(rows.begin(), rows.end(), [this](int a, int b) {
      return portal::insurer_shown_before(portal::insurer_sort_key(ttu, a), portal::insurer_sort_key(ttu, b));
    });
    std::vector<int> ids;
    for (int row : rows) ids.push_back(static_cast<int>(ttu.integer(row, u"id")));
    return ids;
  }

  // Empty until the test sets it.
  QString wait_ini;
  bool stop_work = false;
  std::unique_ptr<SlotTable> table;
  memtable::MemTable ttu;
  test_support::TestRunnerHost runner_host;
  ScriptRunner runner;
  TableView view;
  portal::BridgeMessages bridge;
  portal::PremiumRefresh refresh;
};

bool tab_has_icon(browser_tests::BrowserRig& rig, int id) {
  // Only an index above 0 counts as a tab with an icon.
  const int index = rig.host->SearchTab_id(id);
  return index > 0 && !rig.host->tab_bar()->tabIcon(index).isNull();
}

// Insurer 11 reads two variants, 12 reads one written with an entity, and 13's page shows a word
// instead of an amount. The stored texts are the page texts, each row's oc follows choose_premium
// (11 gets 1100, the lower variant), and 13's 0 sorts first in the grid.
TEST(PremiumsBrowser, ScriptsReadPremiumsAndTheGridShowsTheCheapestFirst) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/a.html", premium_page("1 200,00 zł", "1 100,00 zł"));
  rig.server.route_html("/b.html", premium_page("980,00&nbsp;zł", ""));
  rig.server.route_html("/c.html", premium_page("brak", ""));

  const QString reads_two = "wait[600]\r\nskladka_oc[#oc]\r\nskladka2_oc[#oc2]\r\nwait[400]";
  const QString reads_one = "wait[600]\r\nskladka_oc[#oc]\r\nwait[400]";
  const std::vector<Insurer> insurers = {
      {11, "Alfa", "/a.html", reads_two, QString::fromUtf8("Škoda Octavia 1.6 TDI")},
      {12, "Beta", "/b.html", reads_one, "Audi A4"},
      {13, "Gamma", "/c.html", reads_one, ""},
  };
  PremiumRun run(rig, insurers);
  run.wait_ini = rig.program_folder.file("wait.ini");
  for (int n = 1; n <= 3; ++n) {
    const Insurer& insurer = insurers[static_cast<size_t>(n - 1)];
    rig.add_tab(insurer.id, insurer.nazwa, rig.server.url(insurer.path), n);
    // Marking the tab in progress gives it the icon that wstaw_kwota_oc is expected to remove.
    rig.host->set_tab_in_progress(insurer.id, true);
  }
  for (const Insurer& insurer : insurers) ASSERT_TRUE(rig.wait_for_load(rig.server.url(insurer.path)));
  ASSERT_TRUE(tab_has_icon(rig, 11));
  // Only the first step is started by hand; later steps come from the slot timers wired in
  // PremiumRun.
  for (const Insurer& insurer : insurers) run.runner.make_step(insurer.id);

  // A slot's working flag drops when its script has finished.
  ASSERT_TRUE(test_support::wait_until([&] {
    return !run.table->aa[1].working && !run.table->aa[2].working && !run.table->aa[3].working;
  }));
  EXPECT_EQ(run.table->aa[1].kwota_oc, QString::fromUtf8("1 200,00 zł"));
  EXPECT_EQ(run.table->aa[2].kwota_oc, QString::fromUtf8("980,00\u00a0zł"));
  EXPECT_DOUBLE_EQ(run.oc_of(11), 1100);  // the lower second variant
  EXPECT_DOUBLE_EQ(run.oc_of(12), 980);
  EXPECT_DOUBLE_EQ(run.oc_of(13), 0);     // a page without an amount shows 0
  EXPECT_EQ(run.pojazd_of(11), QString::fromUtf8("Škoda Octavia 1.6 TDI"));
  EXPECT_EQ(run.pojazd_of(12), "Audi A4");
  EXPECT_EQ(run.grid_order(), (std::vector<int>{13, 12, 11}));
  for (const Insurer& insurer : insurers) EXPECT_FALSE(tab_has_icon(rig, insurer.id)) << insurer.id;
  // The last first-variant premium that arrived, as the page sent it.
  const QString last = platform::IniFile(run.wait_ini).read_string("OC", "s", "");
  // The three scripts run at the same time, so which first-variant text arrived last is not fixed;
  // any of the three is accepted.
  EXPECT_TRUE(last == run.table->aa[1].kwota_oc || last == run.table->aa[2].kwota_oc ||
              last == run.table->aa[3].kwota_oc)
      << last.toStdString();
}

// After a first reading, one page's second variant is edited and the other page loses its
// first-variant element. A refresh must re-read the first page, keep the second page's old premium
// and re-sort the grid.
TEST(PremiumsBrowser, RefreshReadsThePagesAgainAndKeepsWhatIsGone) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/a.html", premium_page("1 200,00 zł", "1 100,00 zł"));
  rig.server.route_html("/b.html", premium_page("980,00 zł", ""));
  const QString reads_two = "wait[600]\r\nskladka_oc[#oc]\r\nskladka2_oc[#oc2]\r\nwait[400]";
  const QString reads_one = "wait[600]\r\nskladka_oc[#oc]\r\nwait[400]";
  const std::vector<Insurer> insurers = {
      {21, "Alfa", "/a.html", reads_two, "A"},
      {22, "Beta", "/b.html", reads_one, "B"},
  };
  PremiumRun run(rig, insurers);
  run.wait_ini = rig.program_folder.file("wait.ini");
  for (int n = 1; n <= 2; ++n) {
    const Insurer& insurer = insurers[static_cast<size_t>(n - 1)];
    rig.add_tab(insurer.id, insurer.nazwa, rig.server.url(insurer.path), n);
  }
  for (const Insurer& insurer : insurers) ASSERT_TRUE(rig.wait_for_load(rig.server.url(insurer.path)));
  for (const Insurer& insurer : insurers) run.runner.make_step(insurer.id);
  ASSERT_TRUE(test_support::wait_until([&] { return run.oc_of(21) == 1100 && run.oc_of(22) == 980; }));

  // The agent changes the calculation by hand in one portal; in the other
  // the premium element disappears.
  rig.host->run_page_code(21, "document.getElementById('oc2').textContent = '1 050,00 zł';");
  rig.host->run_page_code(22, "document.getElementById('oc').remove();");
  // A marker message sent after the edits; waiting for its tag before refreshing is the sign that
  // the page code already sent to tab 21 has run.
  rig.host->run_page_code(21, "myextension.sendresulttobrowser('', 'msg_1_edited_0');");
  ASSERT_TRUE(rig.wait_for_tag("msg_1_edited_0"));

  run.refresh.btn_refrClick();
  run.refresh.btn_refrClick();  // a second press does not restart the second
  EXPECT_TRUE(run.refresh.Timer_wpisz_oc().enabled());
  // The refresh code sends w2oc with the insurer id, so this tag is tab 21's re-read second
  // variant.
  ASSERT_TRUE(rig.wait_for_tag("msg_1_w2oc_21"));
  // The writing timer switches itself off once it has written the rows.
  ASSERT_TRUE(test_support::wait_until([&] { return !run.refresh.Timer_wpisz_oc().enabled(); }));
  // 1050 now undercuts both 1200 and the earlier 1100.
  EXPECT_DOUBLE_EQ(run.oc_of(21), 1050);
  EXPECT_DOUBLE_EQ(run.oc_of(22), 980);  // no answer from a removed element: the old premium stays
  EXPECT_FALSE(rig.has_tag("msg_2_woc_22"));
  // 980 is below 1050, so insurer 22 now comes first.
  EXPECT_EQ(run.grid_order(), (std::vector<int>{22, 21}));
}

}  // namespace
