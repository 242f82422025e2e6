// The wait rules against a real browser: a script waits for a title, an
// address reached by navigation and one reached by a history push, a late
// title, a select box that fills in two steps and an element that appears
// late; a portal whose first load fails starts only with the load that works.
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"
#include "portal/slots/run_slot.h"
#include "support/test_runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
#include "portal/script/wait_rules.h"
#include "support/event_loop_wait.h"

namespace {

constexpr int kId = 7;
constexpr int kSlot = 1;

const char kLogin[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Logowanie - portal</title></head><body>
<button id="next" onclick="location.href='/calc.html'">Dalej</button>
</body></html>)HTML";

// The title turns to "Kalkulator" a while after the page has loaded; the
// button fills the select box in two steps and adds an element whose id holds
// a quote; the other button changes the address by a history push.
const char kCalc[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Wczytywanie</title></head><body>
<select id="marka"></select>
<button id="laduj">Laduj</button>
<button id="krok">Krok</button>
<div id="premium">1 234,56 zł</div>
<script>
  setTimeout(function () { document.title = 'Kalkulator'; }, 1500);
  function option(text) { var o = document.createElement('option'); o.text = text; document.getElementById('marka').add(o); }
  document.getElementById('laduj').addEventListener('click', function () {
    setTimeout(function () { option('Audi'); }, 300);
    setTimeout(function () { option('BMW'); }, 1300);
    setTimeout(function () { var d = document.createElement('div'); d.id = "it's"; d.textContent = 'x';
                             document.body.appendChild(d); }, 1500);
  });
  document.getElementById('krok').addEventListener('click', function () { history.pushState(null, '', '?krok=2'); });
</script></body></html>)HTML";

// A slot, the runner and the wait rules over the rig's tab host, wired the
// way the main window wires them.
struct WaitRulesRig {
  explicit WaitRulesRig(browser_tests::BrowserRig& browser)
      : host(table, stop_work), runner(host, *browser.host), rules(host, *browser.host, runner) {
    table.ile_aa = kSlot;
    aa_rec& slot = table.aa[kSlot];
    slot.reset();
    slot.id = kId;
    slot.ozn = QStringLiteral("Test");
    slot.working = true;
    slot.t = std::make_shared<SlotTimer>(kId);
    slot.t->set_interval(300);
    slot.t->on_timer = [this](int id) { rules.T_onTimer(id); };
    host.on_wstaw = [this](int) { ++ended; };
    QObject::connect(&rules, &WaitRules::abandoned, [this](int) { ++abandoned; });
    portal::BrowserTabHost* tabs = browser.host.get();
    QObject::connect(tabs, &portal::BrowserTabHost::load_finished, tabs,
                     [this](int id, bool, int status, const QUrl&) { rules.BrowserLoadEnd(id, status); });
    QObject::connect(tabs, &portal::BrowserTabHost::address_changed, tabs,
                     [this](int id, const QUrl& url) { rules.BrowserAddressChange(id, url); });
    QObject::connect(tabs, &portal::BrowserTabHost::title_changed, tabs,
                     [this](int id, const QString& title) { rules.BrowserTitleChange(id, title); });
    QObject::connect(tabs, &portal::BrowserTabHost::bridge_message, tabs,
                     [this](int, const QString& tag, const QString& value) { rules.on_bridge_message(tag, value); });
  }

  SlotTable table;
  bool stop_work = false;
  int ended = 0;
  int abandoned = 0;
  test_support::TestRunnerHost host;
  ScriptRunner runner;
  WaitRules rules;
};

QString value_of(const browser_tests::BrowserRig& rig, const QString& tag) {
  for (const auto& call : rig.calls)
    if (call.tag == tag) return call.value;
  return QStringLiteral("<none>");
}

TEST(WaitRulesBrowser, ScriptWaitsForTitlesAddressesAndLateContent) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/login.html", kLogin);
  rig.server.route_html("/calc.html", kCalc);
  WaitRulesRig run(rig);
  run.table.aa[kSlot].s =
      "titlewait[Logowanie]\r\n"
      "click[#next]\r\n"
      "pagewait[calc.html]\r\n"
      "titlewait2[Kalkulator]\r\n"
      "click[#laduj]\r\n"
      "innerwait[#marka]\r\n"
      "raw[myextension.sendresulttobrowser(String(document.getElementById('marka').options.length), "
      "'msg_1_test_1')]\r\n"
      "idobjwait[it's]\r\n"
      "click[#krok]\r\n"
      "pagewait[krok=2]\r\n"
      "skladka_oc[#premium]\r\n"
      "wait[300]";
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/login.html"), kSlot);

  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 1 || run.abandoned > 0; }, 30000));
  EXPECT_EQ(run.abandoned, 0);
  EXPECT_EQ(run.ended, 1);
  // The content wait let go only once the select box had two options.
  EXPECT_EQ(value_of(rig, "msg_1_test_1"), "2");
  EXPECT_EQ(value_of(rig, "msg_1_oc_7"), QString::fromUtf8("1 234,56 zł"));
  const aa_rec& slot = run.table.aa[kSlot];
  EXPECT_TRUE(slot.lastpage.endsWith("/calc.html?krok=2")) << slot.lastpage.toStdString();
  EXPECT_EQ(slot.lasttitle, "Kalkulator");
  EXPECT_FALSE(slot.working);
  EXPECT_TRUE(slot.pagewait.isEmpty());
  EXPECT_TRUE(slot.titlewait.isEmpty());
}

TEST(WaitRulesBrowser, FailedFirstLoadDoesNotStartTheScriptTheNextGoodOneDoes) {
  browser_tests::BrowserRig rig;
  rig.server.route("/fail.html", {500, "text/html; charset=utf-8", {},
                                  "<html><body>blad<script>setTimeout(function () { location.href = '/ok.html'; "
                                  "}, 300);</script></body></html>"});
  rig.server.route_html("/ok.html", "<html><head><title>OK</title></head><body>ok</body></html>");
  WaitRulesRig run(rig);
  run.table.aa[kSlot].s = "raw[myextension.sendresulttobrowser(location.pathname, 'msg_1_test_2')]";
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/fail.html"), kSlot);

  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 1; }, 20000));
  ASSERT_TRUE(rig.wait_for_tag("msg_1_test_2"));
  EXPECT_EQ(value_of(rig, "msg_1_test_2"), "/ok.html");
  ASSERT_FALSE(rig.loads.empty());
  EXPECT_EQ(rig.loads.front().http_status, 500);
  EXPECT_FALSE(run.table.aa[kSlot].first);
}

TEST(WaitRulesBrowser, ElementWaitForAMissingElementGivesUp) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/login.html", kLogin);
  WaitRulesRig run(rig);
  run.table.aa[kSlot].s = "objwait[#never]\r\nclick[#next]";
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/login.html"), kSlot);
  ASSERT_TRUE(test_support::wait_until([&] { return run.table.aa[kSlot].wait_tick >= 2; }, 20000));
  // The probes run in the page and answer "not there"; instead of waiting out
  // twenty seconds the test brings the count to the limit.
  ASSERT_TRUE(test_support::wait_until([&] { return rig.calls.size() >= 2; }, 20000));
  for (const auto& call : rig.calls) EXPECT_EQ(call.value, "") << call.tag.toStdString();
  run.table.aa[kSlot].wait_tick = WaitRules::kProbeLimit;
  ASSERT_TRUE(test_support::wait_until([&] { return run.abandoned == 1; }, 5000));
  EXPECT_EQ(run.ended, 0);
  EXPECT_FALSE(run.table.aa[kSlot].working);
  EXPECT_TRUE(run.table.aa[kSlot].s.isEmpty());
}

}  // namespace
