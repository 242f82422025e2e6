// The script runner against a real browser: a script signs in by typed keys,
// fills fields, picks an option by its text, ticks a box and clicks by
// selector, by attribute and by point; the page's own state shows each result.
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"
#include "portal/run/run_slot.h"
#include "portal/tabs/runner_host_tabs.h"
#include "portal/script/script_runner.h"
#include "portal/script/slot_timer.h"
#include "support/event_loop_wait.h"

namespace {

constexpr int kId = 7;

const char kPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Logowanie</title>
<style>body{margin:0} #spot{position:absolute;left:80px;top:180px;width:60px;height:60px;background:#ccc}</style>
</head><body>
<input id="login"><input id="password" type="password">
<input id="imie" tabindex="-1"><input id="nazwisko"><input id="po_nazwisku">
<select id="paliwo"><option value="PB">Benzyna</option><option value="ON1">Diesel</option>
<option value="ON2">Diesel</option></select>
<input id="zgoda" type="checkbox">
<button id="btn1">1</button><span data-act="go-2">2</span>
<input id="auto">
<div id="spot"></div>
<script>
  var st = {clicks: [], events: [], keys: [], spot: ''};
  document.getElementById('btn1').addEventListener('click', function () { st.clicks.push('btn1'); });
  document.querySelector('[data-act="go-2"]').addEventListener('click', function () { st.clicks.push('attr'); });
  document.getElementById('spot').addEventListener('click', function (e) { st.spot = e.clientX + ',' + e.clientY; });
  ['focus', 'input', 'change', 'blur'].forEach(function (k) {
    document.getElementById('imie').addEventListener(k, function () { st.events.push(k); });
  });
  document.getElementById('auto').addEventListener('keydown', function (e) { st.keys.push(e.key); });
  window.pageState = function () {
    var v = function (id) { return document.getElementById(id).value; };
    return {login: v('login'), password: v('password'), imie: v('imie'), nazwisko: v('nazwisko'),
            paliwo: v('paliwo'), zgoda: document.getElementById('zgoda').checked, auto: v('auto'),
            focused: document.activeElement ? document.activeElement.id : '',
            clicks: st.clicks.join(','), events: st.events.join(','), keys: st.keys.join(','), spot: st.spot};
  };
</script></body></html>)HTML";

// The run's side of one insurer: its slot, the runner and a slot timer whose
// ticks call the runner, as the program's timer handler does for timed pauses.
struct RunnerRig {
  explicit RunnerRig(browser_tests::BrowserRig& browser)
      : host(*browser.host, table, stop_work), runner(host) {
    table.ile_aa = 1;
    aa_rec& slot = table.aa[1];
    slot.reset();
    slot.id = kId;
    slot.ozn = QStringLiteral("Test");
    slot.working = true;
    slot.t = std::make_shared<SlotTimer>(kId);
    slot.t->on_timer = [this](int id) {
      table.aa[1].t->set_enabled(false);
      runner.make_step(id);
    };
    host.z_bazy_hook = [this](const QString& argument, int, int) {
      const auto it = variables.find(argument);
      return it == variables.end() ? argument : it->second;
    };
    host.wstaw_kwota_oc_hook = [this](int) { ++ended; };
  }

  SlotTable table;
  bool stop_work = false;
  std::map<QString, QString> variables;
  int ended = 0;
  TabHostRunnerHost host;
  ScriptRunner runner;
};

QJsonObject page_state(browser_tests::BrowserRig& rig, const QString& tag) {
  rig.host->run_page_script(kId, "myextension.sendresulttobrowser(JSON.stringify(window.pageState()), '" + tag + "');");
  if (!rig.wait_for_tag(tag)) return {};
  for (const auto& call : rig.calls)
    if (call.tag == tag) return QJsonDocument::fromJson(call.value.toUtf8()).object();
  return {};
}

TEST(ScriptRunnerBrowser, ScriptSignsInFillsPicksTicksAndClicks) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/portal.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/portal.html")));
  ASSERT_TRUE(test_support::wait_until([&] {
    QWebEngineView* view = rig.host->SearchChromium_id(kId);
    return view && view->focusProxy();
  }));

  RunnerRig run(rig);
  const QString password = QString::fromUtf8("p$a%sł\"'\\x");
  run.variables["%login"] = "agent.01";
  run.variables["%password"] = password;
  run.variables["%imie"] = QString::fromUtf8("Zbigniew \"Zbyszek\"");
  run.variables["%nazwisko"] = QString::fromUtf8("O'Łęcki\\");
  run.table.aa[1].s =
      // Page code and key events travel to the page by different routes, so
      // a script lets the focus settle before it types.
      "idfocus[login]\r\n"
      "wait[200]\r\n"
      "text[%login]\r\n"
      "wait[200]\r\n"
      "idfocus[password]\r\n"
      "wait[200]\r\n"
      "text[%password]\r\n"
      "wait[200]\r\n"
      "itext[%imie,#imie]\r\n"
      "qtext[%nazwisko,#nazwisko]\r\n"
      "select[Diesel,#paliwo]\r\n"
      "check[#zgoda]\r\n"
      "click[#btn1]\r\n"
      "attrclick[data-act,go-2]\r\n"
      "d_click[100, 200]\r\n"
      "wait[200]\r\n"  // the click, too, must reach the page before the focus moves
      "idfocus[auto]\r\n"
      "wait[200]\r\n"
      "entertextenter[ab]\r\n"
      "wait[300]";
  run.runner.make_step(kId);
  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 1; }, 20000));

  const QJsonObject state = page_state(rig, "msg_1_state_1");
  EXPECT_EQ(state["login"].toString(), "agent.01");
  EXPECT_EQ(state["password"].toString(), password);
  EXPECT_EQ(state["imie"].toString(), QString::fromUtf8("Zbigniew \"Zbyszek\""));
  EXPECT_EQ(state["events"].toString(), "focus,input,change,blur");
  EXPECT_EQ(state["nazwisko"].toString(), QString::fromUtf8("O'Łęcki\\"));
  EXPECT_EQ(state["paliwo"].toString(), "ON2");  // the later of two options with the text
  EXPECT_TRUE(state["zgoda"].toBool());
  EXPECT_EQ(state["clicks"].toString(), "btn1,attr");
  EXPECT_EQ(state["spot"].toString(), "100,200");
  EXPECT_EQ(state["auto"].toString(), "ab");
  EXPECT_EQ(state["keys"].toString(), "Enter,a,b,Enter");
  EXPECT_FALSE(run.table.aa[1].working);
}

TEST(ScriptRunnerBrowser, TabClosedDuringThePauseEndsSafely) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/portal.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/portal.html")));

  RunnerRig run(rig);
  run.table.aa[1].s = "idfocus[auto]\r\nwait[200]\r\nentertextenter[abc]\r\nclick[#btn1]";
  run.runner.make_step(kId);
  ASSERT_TRUE(test_support::wait_until([&] { return run.runner.in_pause(kId); }, 20000));
  ASSERT_TRUE(rig.host->close_tab_of(kId));
  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 1; }, 20000));
  EXPECT_EQ(rig.host->SearchChromium_id(kId), nullptr);
  EXPECT_FALSE(run.table.aa[1].working);
}

}  // namespace
