// The script runner against a real browser: a script signs in by typed keys,
// fills fields, picks an option by its text, ticks a box and clicks by
// selector, by attribute and by point; the page's own state shows each result.
// No script waits between moving the focus and typing: the keys must land
// where the script put the focus, in every tab at once.
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"
#include "portal/slots/run_slot.h"
#include "support/test_runner_host.h"
#include "support/typed_keys.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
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

// The run's side of one or more insurers: their slots, one runner and the
// slot timers whose ticks call the runner, as the program's timer handler
// does for timed pauses.
struct RunnerRig {
  explicit RunnerRig(browser_tests::BrowserRig& browser, std::vector<int> ids = {kId})
      : host(table, stop_work), runner(host, *browser.host) {
    table.ile_aa = static_cast<int>(ids.size());
    for (int n = 1; n <= table.ile_aa; ++n) {
      aa_rec& slot = table.aa[n];
      slot.reset();
      slot.id = ids[static_cast<size_t>(n - 1)];
      slot.ozn = QStringLiteral("Test");
      slot.working = true;
      slot.t = std::make_shared<SlotTimer>(slot.id);
      slot.t->on_timer = [this, n](int id) {
        table.aa[n].t->set_enabled(false);
        runner.make_step(id);
      };
    }
    host.variables = [this](const QString& argument, int id, int) {
      const auto it = variables.find({id, argument});
      return it == variables.end() ? argument : it->second;
    };
    host.on_wstaw = [this](int) { ++ended; };
  }

  void set(int id, const QString& name, const QString& value) { variables[{id, name}] = value; }

  SlotTable table;
  bool stop_work = false;
  std::map<std::pair<int, QString>, QString> variables;
  int ended = 0;
  test_support::TestRunnerHost host;
  ScriptRunner runner;
};

QJsonObject page_state(browser_tests::BrowserRig& rig, const QString& tag, int id = kId) {
  rig.host->run_page_code(id, "myextension.sendresulttobrowser(JSON.stringify(window.pageState()), '" + tag + "');");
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
  run.set(kId, "%login", "agent.01");
  run.set(kId, "%password", password);
  run.set(kId, "%imie", QString::fromUtf8("Zbigniew \"Zbyszek\""));
  run.set(kId, "%nazwisko", QString::fromUtf8("O'Łęcki\\"));
  run.table.aa[1].s =
      "idfocus[login]\r\n"
      "text[%login]\r\n"
      "idfocus[password]\r\n"
      "text[%password]\r\n"
      "itext[%imie,#imie]\r\n"
      "qtext[%nazwisko,#nazwisko]\r\n"
      "select[Diesel,#paliwo]\r\n"
      "check[#zgoda]\r\n"
      "click[#btn1]\r\n"
      "attrclick[data-act,go-2]\r\n"
      "d_click[100, 200]\r\n"
      "idfocus[auto]\r\n"
      "entertextenter[ab]";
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

// A portal whose main thread is kept busy, as a heavy calculator's is: page
// code and keys then reach it in whatever order Chromium's scheduler picks,
// unless the program keeps the order itself. Every field records the keys it
// received.
const char kBusyPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Kalkulator</title>
<style>body{margin:0} #klik{position:absolute;left:20px;top:150px;width:120px}</style></head><body>
<input id="haslo1" type="password"><input id="haslo2" type="password">
<input id="miasto"><input id="rok"><input id="nazwisko"><input id="po_nazwisku">
<input id="klik"><input id="po_kliku">
<script>
  var keys = {};
  document.addEventListener('keydown', function (e) {
    var id = e.target && e.target.id ? e.target.id : '?';
    (keys[id] = keys[id] || []).push(e.key);
  }, true);
  setInterval(function () { var t = Date.now(); while (Date.now() - t < 25) {} }, 30);
  window.pageState = function () {
    var state = {};
    ['haslo1', 'haslo2', 'miasto', 'rok', 'nazwisko', 'po_nazwisku', 'klik', 'po_kliku'].forEach(function (id) {
      state[id] = document.getElementById(id).value;
      state[id + '_keys'] = (keys[id] || []).join(',');
    });
    state.stray = (keys['?'] || []).join(',');
    return state;
  };
</script></body></html>)HTML";

TEST(ScriptRunnerBrowser, KeysAndClicksKeepScriptOrderInThreeTabsAtOnce) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/busy.html", kBusyPortal);
  const std::vector<int> ids = {11, 12, 13};
  for (int n = 1; n <= 3; ++n) rig.add_tab(ids[n - 1], QStringLiteral("TU %1").arg(n), rig.server.url("/busy.html"), n);
  for (int id : ids) {
    ASSERT_TRUE(test_support::wait_until([&] {
      for (const auto& l : rig.loads)
        if (l.id == id) return true;
      return false;
    }));
  }

  RunnerRig run(rig, ids);
  const QString script =
      "idfocus[haslo1]\r\n"
      "text[%password]\r\n"
      "idfocus[haslo2]\r\n"
      "text[%password]\r\n"
      "focus[#miasto]\r\n"
      "text[%miasto]\r\n"
      "focus[#rok]\r\n"
      "entertextenter[%rok_prod]\r\n"
      "focus[#nazwisko]\r\n"
      "qtext[%nazwisko,#nazwisko]\r\n"
      "text[%po]\r\n"
      "d_click[30, 160]\r\n"
      "text[%klik]\r\n"
      "idfocus[po_kliku]\r\n"
      "text[%po]";
  for (int n = 1; n <= 3; ++n) {
    const int id = ids[n - 1];
    run.set(id, "%password", QStringLiteral("tajne-%1-ąę\"'").arg(n));
    run.set(id, "%miasto", QStringLiteral("Nowy Sącz %1").arg(n));
    run.set(id, "%rok_prod", QStringLiteral("201%1").arg(n));
    run.set(id, "%nazwisko", QStringLiteral("Kowalski %1").arg(n));
    run.set(id, "%po", QStringLiteral("dalej%1").arg(n));
    run.set(id, "%klik", QStringLiteral("klik%1").arg(n));
    run.table.aa[n].s = script;
  }
  // The three scripts run side by side, two of them in background tabs.
  for (int id : ids) run.runner.make_step(id);
  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 3; }, 60000));

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const QJsonObject state = page_state(rig, QStringLiteral("msg_%1_state_1").arg(n), ids[n - 1]);
    auto field = [&state](const char* name) { return state[QLatin1String(name)].toString().toStdString(); };
    auto expected = [n](const QString& pattern) { return pattern.arg(n).toStdString(); };
    EXPECT_EQ(field("haslo1"), expected(QStringLiteral("tajne-%1-ąę\"'")));
    EXPECT_EQ(field("haslo2"), expected(QStringLiteral("tajne-%1-ąę\"'")));
    EXPECT_EQ(field("miasto"), expected(QStringLiteral("Nowy Sącz %1")));
    EXPECT_EQ(field("rok"), expected(QStringLiteral("201%1")));
    // Enter, the year typed, Enter: none of them lost, none elsewhere.
    EXPECT_EQ(field("rok_keys"), expected(QStringLiteral("Enter,2,0,1,%1,Enter")));
    EXPECT_EQ(field("nazwisko"), expected(QStringLiteral("Kowalski %1")));
    // qtext's Tab moved the focus on, and the next typing followed it.
    EXPECT_EQ(field("nazwisko_keys"), "Tab");
    EXPECT_EQ(field("po_nazwisku"), expected(QStringLiteral("dalej%1")));
    // The click put the focus into its field before the typing came, and the
    // typing after the next focus went to that field.
    EXPECT_EQ(field("klik"), expected(QStringLiteral("klik%1")));
    EXPECT_EQ(field("po_kliku"), expected(QStringLiteral("dalej%1")));
    EXPECT_EQ(field("stray"), "");
  }
}

// A page that notes the key events its field sees: for each key down, key
// press and key up, the key code, the character code and the key's name.
const char kKeyCodePortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Klawisze</title></head><body>
<input id="pole">
<script>
  var seen = [];
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    document.getElementById('pole').addEventListener(type, function (e) {
      seen.push(type + ' ' + e.keyCode + ' ' + e.charCode + ' ' + e.code);
    });
  });
  window.pageState = function () { return {seen: seen.join('|'), pole: document.getElementById('pole').value}; };
</script></body></html>)HTML";

// Every letter in either case, every digit and the space, typed by `text`,
// reach the page as a person's keys would: key down and key up carry the
// key's code (a letter's capital), the key press the character's own code,
// and each names the key itself (KeyA, Digit0, Space).
TEST(ScriptRunnerBrowser, LettersDigitsAndSpaceReachThePageAsTheirKeys) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/klawisze.html", kKeyCodePortal);
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/klawisze.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/klawisze.html")));

  QString typed;
  QStringList expected;
  for (const test_support::TypedKey& row : test_support::letters_digits_and_space()) {
    const QChar c = row.character;
    const QString name = c.isLetter()  ? QStringLiteral("Key") + c.toUpper()
                         : c.isDigit() ? QStringLiteral("Digit") + c
                                       : QStringLiteral("Space");
    typed += c;
    expected << QStringLiteral("keydown %1 0 %2").arg(row.key).arg(name)
             << QStringLiteral("keypress %1 %1 %2").arg(c.unicode()).arg(name)
             << QStringLiteral("keyup %1 0 %2").arg(row.key).arg(name);
  }
  RunnerRig run(rig);
  run.set(kId, "%wszystkie", typed);
  run.table.aa[1].s = "idfocus[pole]\r\ntext[%wszystkie]";
  run.runner.make_step(kId);
  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 1; }, 20000));

  const QJsonObject state = page_state(rig, "msg_1_state_1");
  EXPECT_EQ(state["pole"].toString(), typed);
  EXPECT_EQ(state["seen"].toString().split('|'), expected);
}

TEST(ScriptRunnerBrowser, TabClosedDuringThePauseEndsSafely) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/portal.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/portal.html")));

  RunnerRig run(rig);
  run.table.aa[1].s = "idfocus[auto]\r\nentertextenter[abc]\r\nclick[#btn1]";
  run.runner.make_step(kId);
  ASSERT_TRUE(test_support::wait_until([&] { return run.runner.in_pause(kId); }, 20000));
  ASSERT_TRUE(rig.host->close_tab_of(kId));
  ASSERT_TRUE(test_support::wait_until([&] { return run.ended == 1; }, 20000));
  EXPECT_EQ(rig.host->SearchChromium_id(kId), nullptr);
  EXPECT_FALSE(run.table.aa[1].working);
}

}  // namespace
