// Every page command of the scripts in a real page: one fixture page, one
// row per command (and the rows that put focus and typing back to back),
// each run by the script runner in its tab; the page's own record of values,
// events and clicks shows what the command did. Answers come back through
// the page bridge into the slot, as in a run.
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>

#include "support/browser_test_rig.h"
#include "portal/run/bridge_messages.h"
#include "portal/slots/run_slot.h"
#include "support/test_runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
#include "support/event_loop_wait.h"

namespace {

constexpr int kId = 7;
constexpr int kSlot = 1;

const char kPage[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Kalkulator</title></head><body>
<input id="tekst"><input id="pole_a">
<select data-pole="rodzaj"><option value="A">a</option><option value="B">b</option>
<option value="C">c</option><option value="D">d</option></select>
<input data-pole="kod">
<input type="radio" name="rok" id="r1"><input type="radio" name="rok" id="r2"><input type="radio" name="rok" id="r3">
<button id="przycisk">Dalej</button>
<input id="f"><input id="zgoda" type="checkbox">
<span data-skladka="oc">1 234,56 zł</span>
<select id="lista"><option value="1">Jeden</option><option value="2">Dwa</option></select>
<script>
  var log = [];
  ['tekst', 'pole_a', 'f', 'zgoda'].forEach(function (id) {
    ['focus', 'input', 'change', 'blur'].forEach(function (kind) {
      document.getElementById(id).addEventListener(kind, function () { log.push(id + ':' + kind); });
    });
  });
  ['r1', 'r2', 'r3', 'przycisk'].forEach(function (id) {
    document.getElementById(id).addEventListener('click', function () { log.push(id + ':click'); });
  });
  window.pageState = function () {
    var v = function (id) { return document.getElementById(id).value; };
    return {tekst: v('tekst'), pole_a: v('pole_a'), f: v('f'),
            rodzaj: document.querySelector('[data-pole="rodzaj"]').value,
            kod: document.querySelector('[data-pole="kod"]').value,
            zgoda: document.getElementById('zgoda').checked,
            focused: document.activeElement ? document.activeElement.id : '',
            log: log.join(',')};
  };
</script></body></html>)HTML";

struct CommandCase {
  const char* name;
  const char* script;
  std::map<QString, QString> variables;
  // The page's state afterwards: field -> value (booleans as "true"/"false").
  std::map<QString, QString> expected;
  // A bridge message the page must have sent, tag -> value.
  std::pair<const char*, const char*> answer = {nullptr, nullptr};
  // The slot's `kom` afterwards, when the command fills it.
  const char* kom = nullptr;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class PageCommands : public ::testing::TestWithParam<CommandCase> {};

QString text_of(const QJsonValue& v) {
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return v.toString();
}

TEST_P(PageCommands, DoesInARealPageWhatTheScriptSays) {
  const CommandCase& c = GetParam();
  browser_tests::BrowserRig rig;
  rig.server.route_html("/kalkulator.html", kPage);
  rig.add_tab(kId, "Towarzystwo", rig.server.url("/kalkulator.html"), kSlot);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/kalkulator.html")));

  // The run's side: the slot, the runner, its timer, and the bridge that
  // stores the page's answers in the slot and resumes the script.
  SlotTable table;
  bool stop_work = false;
  table.ile_aa = kSlot;
  aa_rec& slot = table.aa[kSlot];
  slot.reset();
  slot.id = kId;
  slot.ozn = QStringLiteral("Test");
  slot.working = true;
  slot.s = QString::fromUtf8(c.script);
  test_support::TestRunnerHost host(table, stop_work);
  ScriptRunner runner(host, *rig.host);
  int ended = 0;
  host.on_wstaw = [&](int) { ++ended; };
  host.variables = [&c](const QString& argument, int, int) {
    const auto it = c.variables.find(argument);
    return it == c.variables.end() ? argument : it->second;
  };
  slot.t = std::make_shared<SlotTimer>(kId);
  slot.t->on_timer = [&](int id) {
    slot.t->set_enabled(false);
    runner.make_step(id);
  };
  portal::BridgeMessages bridge(table);
  QObject::connect(&bridge, &portal::BridgeMessages::slot_timer_wanted,
                   [&](int n) { table.aa[n].t->set_enabled(true); });
  QObject::connect(rig.host.get(), &portal::BrowserTabHost::bridge_message, rig.host.get(),
                   [&](int id, const QString& tag, const QString& value) { bridge.on_bridge_message(id, tag, value); });

  runner.make_step(kId);
  ASSERT_TRUE(test_support::wait_until([&] { return ended == 1; }, 20000));

  if (c.answer.first) {
    const QString tag = QString::fromLatin1(c.answer.first);
    ASSERT_TRUE(rig.wait_for_tag(tag));
    for (const auto& call : rig.calls) {
      if (call.tag == tag) {
        EXPECT_EQ(call.value.toStdString(), std::string(c.answer.second));
      }
    }
  }
  if (c.kom) {
    EXPECT_EQ(slot.kom.toStdString(), std::string(c.kom));
  }

  // The page's own record, read through the same ordered path.
  rig.host->run_page_code(kId, "myextension.sendresulttobrowser(JSON.stringify(window.pageState()), 'msg_1_stan_1');");
  ASSERT_TRUE(rig.wait_for_tag("msg_1_stan_1"));
  QJsonObject state;
  for (const auto& call : rig.calls)
    if (call.tag == "msg_1_stan_1") state = QJsonDocument::fromJson(call.value.toUtf8()).object();
  for (const auto& [field, value] : c.expected)
    EXPECT_EQ(text_of(state[field]).toStdString(), value.toStdString()) << field.toStdString();
}

const std::map<QString, QString> kImie = {{"%imie", "Zbigniew"}};

INSTANTIATE_TEST_SUITE_P(
    Commands, PageCommands,
    ::testing::Values(
        CommandCase{"idtext", "idtext[%imie,tekst]", kImie,
                    {{"tekst", "Zbigniew"}, {"log", "tekst:focus,tekst:input,tekst:change,tekst:blur"}}},
        CommandCase{"idtext_with_an_empty_value_runs_nothing", "idtext[%pusty,tekst]", {{"%pusty", ""}},
                    {{"tekst", ""}, {"log", ""}}},
        CommandCase{"atext", "atext[%imie,#pole_a]", kImie,
                    {{"pole_a", "Zbigniew"}, {"log", "pole_a:focus,pole_a:input,pole_a:change,pole_a:blur"}}},
        CommandCase{"attrtext_rodzaj_poj_picks_the_option_with_the_value",
                    "attrtext[%rodzaj_poj,data-pole,rodzaj]", {{"%rodzaj_poj", "D"}}, {{"rodzaj", "D"}}},
        CommandCase{"attrtext_rodzaj_poj_without_such_option_keeps_the_third",
                    "attrtext[%rodzaj_poj,data-pole,rodzaj]", {{"%rodzaj_poj", "X"}}, {{"rodzaj", "C"}}},
        CommandCase{"attrtext", "attrtext[%kod,data-pole,kod]", {{"%kod", "00-950"}}, {{"kod", "00-950"}}},
        CommandCase{"radioclick", "radioclick[%rok,1990:1999|2000:2009|2010:2030,#r1|#r2|#r3]", {{"%rok", "2009"}},
                    {{"log", "r2:click"}}},
        CommandCase{"idclick", "idclick[przycisk]", {}, {{"log", "przycisk:click"}}},
        // Focus and blur events reach a page's handlers only while the page has
        // the focus; the page's focused element shows what the command did.
        CommandCase{"focus", "focus[#f]", {}, {{"focused", "f"}}},
        CommandCase{"blur", "focus[#f]\r\nblur[#f]", {}, {{"focused", ""}}},
        CommandCase{"change_uses_the_last_selector", "check[#zgoda]\r\nchange", {},
                    {{"zgoda", "true"}, {"log", "zgoda:change"}, {"focused", "zgoda"}}},
        CommandCase{"attr_skladka_oc", "attr_skladka_oc[data-skladka,oc]", {}, {},
                    {"msg_1_oc_7", "1 234,56 zł"}},
        CommandCase{"match_asks_for_the_list_and_the_script_goes_on_with_it", "match[%x,#lista]\r\nidclick[przycisk]",
                    {}, {{"log", "przycisk:click"}}, {"match_1_mat_", "Jeden|1|Dwa|2|"}, "Jeden|1|Dwa|2|"},
        // Focus and typing back to back, no wait between them.
        CommandCase{"focus_then_typing", "focus[#f]\r\ntext[%imie]\r\nidfocus[tekst]\r\ntext[ab]\r\nblur[#tekst]", kImie,
                    {{"f", "Zbigniew"}, {"tekst", "ab"}, {"focused", ""}}},
        CommandCase{"focus_then_enter_text_enter", "idfocus[pole_a]\r\nentertextenter[%imie]\r\nfocus[#f]\r\ntext[x]",
                    kImie, {{"pole_a", "Zbigniew"}, {"f", "x"}}},
        CommandCase{"typing_after_a_click_and_a_field_set_by_code",
                    "idclick[przycisk]\r\nidtext[%imie,tekst]\r\nidfocus[f]\r\ntext[%imie]", kImie,
                    {{"tekst", "Zbigniew"}, {"f", "Zbigniew"}}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
