/*
 * Tests ScriptRunner, which runs a slot's script text through a FakeRunnerHost that records each
 * page action, key, click, pause and premium insertion as a string in host.actions. Table-driven
 * suites check where one make_step call stops, what is left in the slot's `s`, and the slot
 * timer's interval and state; a second table checks the slot fields left by element waits and
 * premium readers. Later tests drive a clock through runner.now_ms to check the ten-second bound
 * on an unanswered premium reading and the handling of a tab that closes. The entertextenter tests
 * check work that goes on only when host.run_next_pause() is called. Each test builds a fresh
 * host, adds a slot with add_slot, passes the host in both of the runner's roles, then calls
 * make_step with the slot's id.
 */
#include "portal/script/script_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_runner_host.h"
#include "portal/run/bridge_messages.h"
#include "portal/script/page_commands.h"
#include "portal/script/script_commands.h"

namespace {

using test_support::FakeRunnerHost;
namespace pc = page_commands;

// The id given to every slot and browser here; the "7" inside the expected action strings below
// comes from it.
constexpr int kId = 7;

// Builds the action string the fake host records for page code run on tab kId; the prefix is
// written out as 7, so it must change together with kId.
QString code(const QString& piece) { return QStringLiteral("code 7: ") + piece; }

// Applies code() to each piece, for pc:: builders that return several code pieces, all sent to the
// page in order.
QStringList codes(const QStringList& pieces) {
  QStringList out;
  for (const QString& piece : pieces) out << code(piece);
  return out;
}

// One runner call on a fresh slot 1 of insurer 7.
struct StepCase {
  // Printed by PrintTo, so a failing row is named by this text.
  const char* name;
  // The slot's whole script; lines split only on "\r\n", so a bare "\n" leaves one line, as the
  // first row shows.
  QString script;
  // When true, kId is put in host.browsers; without it the page commands record no actions.
  bool browser;
  // Every action host recorded during the call, in order; kEnd at the tail means the script's end
  // was reached and inserted the premium.
  QStringList expected_actions;
  QString expected_rest;       // the slot's `s` after the call
  int expected_interval;       // the slot timer's interval (300 = untouched)
  bool expected_timer_on;
  // slot.working after the call; pagewait and titlewait leave it false although lines remain in
  // `s`.
  bool expected_working;
  std::map<QString, QString> variables = {};  // z_bazy: argument -> value
  // Index passed to add_slot; set_auto reports it, and premium reader tags carry it, as the
  // "msg_2_" tags of the slot-2 row show.
  int slot = 1;
};

// Lets gtest show a failing parameter by its name rather than a byte dump of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class RunnerStepTest : public ::testing::TestWithParam<StepCase> {};

// One make_step call per row, so everything after the first stop stays in slot.s for the row to
// check.
TEST_P(RunnerStepTest, RunsUpToTheFirstStop) {
  const StepCase& c = GetParam();
  FakeRunnerHost host;
  if (c.browser) host.browsers.insert(kId);
  host.variables = c.variables;
  // The reference stays valid for the rest of the test and is read after the call to see the
  // runner's changes.
  aa_rec& slot = host.add_slot(c.slot, kId, c.script);
  // The host is passed twice because the fake plays both roles the runner takes in its
  // constructor.
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(host.actions, c.expected_actions);
  EXPECT_EQ(slot.s, c.expected_rest);
  EXPECT_EQ(slot.t->interval(), c.expected_interval);
  EXPECT_EQ(slot.t->enabled(), c.expected_timer_on);
  EXPECT_EQ(slot.working, c.expected_working);
}

// The insertion recorded for slot 1 when the script reaches its end; rows stopped by a pause, a
// wait or exit lack it.
const QString kEnd = QStringLiteral("wstaw_kwota_oc 1");

// Worked rows: "pojemnosc1[0-1000]=wait[5]" gives interval 5 because the range's value is read as
// a later command on the same line. In "comments_empty_unknown_and_Wait_are_skipped", the ';'
// line, the empty line and "Wait[2]" do nothing, and the interval of 3 comes from the "waiting[3]"
// line, leaving "click[#x]". A qtext row keeps its whole script in `s` with interval 300
// untouched, because nothing after its bracket is run. "match_rewrites_the_rest" sends the match
// code and leaves "2_match[...]" for the next call with interval 100.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerStepTest,
    ::testing::Values(
        StepCase{"lf_only_script_is_one_line", "wait[5]\nwait[7]", true, {}, "", 5, true, true},
        StepCase{"comments_empty_unknown_and_Wait_are_skipped",
                 ";wait[1]\r\n\r\nWait[2]\r\nwaiting[3]\r\nclick[#x]", true, {}, "click[#x]", 3, true, true},
        StepCase{"first_line_keeps_its_leading_spaces", "  wait[1]\r\n   wait[2]\r\nwait[4]", true, {},
                 "wait[4]", 2, true, true},
        StepCase{"format_daty_goes_on_to_wait", "format_daty[dd.MM.yyyy]wait[100]\r\nexit", false, {}, "exit", 100,
                 true, true},
        StepCase{"qtext_never_pauses_after_its_bracket",
                 "qtext[a,#b]wait[100]",
                 true,
                 {code(R"(document.querySelector("#b").value="a")"), "key 7: <Tab>", kEnd},
                 "qtext[a,#b]wait[100]",
                 300,
                 false,
                 false},
        StepCase{"qtext_with_browser_does_not_reach_match", "qtext[a,#b]match[v,#c]\r\nclick[#d]", true,
                 QStringList{code(R"(document.querySelector("#b").value="a")"), "key 7: <Tab>",
                             code(pc::click("#d")[0]), kEnd},
                 "qtext[a,#b]match[v,#c]\r\nclick[#d]", 300, false, false},
        StepCase{"qtext_without_browser_goes_on_to_match", "qtext[a,#b]match[v,#c]\r\nclick[#d]", false, {},
                 "2_match[v]\r\nclick[#d]", 100, false, true},
        StepCase{"raw_keeps_brackets_and_commas", "raw[x[0], y]", true, QStringList{code("x[0], y"), kEnd},
                 "raw[x[0], y]", 300, false, false},
        StepCase{"raw_code_that_begins_with_a_keyword_runs_it", "raw[idclick[go]]", true,
                 QStringList{code("idclick[go]"), code(pc::idclick("go")[0]), kEnd}, "raw[idclick[go]]", 300,
                 false, false},
        StepCase{"check_feeds_change", "check[#a]\r\nchange[ignored]", true,
                 QStringList{code(pc::check("#a")[0]), code(pc::change("#a")[0]), code(pc::change("#a")[1]),
                             kEnd},
                 "check[#a]\r\nchange[ignored]", 300, false, false},
        StepCase{"radioclick_uses_up_the_register", "radioclick[3,0:2|3:4,#r1|#r2]\r\nchange", true,
                 QStringList{code(pc::radioclick("#r2")[0]), code(pc::change("")[0]), code(pc::change("")[1]),
                             kEnd},
                 "radioclick[3,0:2|3:4,#r1|#r2]\r\nchange", 300, false, false},
        StepCase{"register_is_empty_at_each_call", "check[#a]\r\nwait[1]\r\nchange", true,
                 QStringList{code(pc::check("#a")[0])}, "change", 1, true, true},
        StepCase{"arguments_keep_spaces_before_their_separator", "qtext[%imie , #name]", true,
                 QStringList{code(R"(document.querySelector("#name").value="%imie ")"), "key 7: <Tab>", kEnd},
                 "qtext[%imie , #name]", 300, false, false},
        StepCase{"exit_ends_without_premium", "click[#a]\r\nexit\r\nclick[#b]", true,
                 QStringList{code(pc::click("#a")[0])}, "", 300, false, false},
        StepCase{"end_of_script_inserts_the_premium", "click[#a]", true, QStringList{code(pc::click("#a")[0]), kEnd},
                 "click[#a]", 300, false, false},
        StepCase{"pagewait_waits_for_the_address", "pagewait[calc.html]\r\nclick[#a]", true, {}, "click[#a]", 200,
                 false, false},
        StepCase{"urlwait_is_pagewait", "urlwait[calc]", true, {}, "", 200, false, false},
        StepCase{"objwait_probes_every_second", "objwait[#late]\r\nclick[#a]", true, {}, "click[#a]", 1000, true,
                 true},
        StepCase{"set_auto_hands_over_with_the_slot_index", "set_auto\r\nclick[#a]", true, {"set_auto 1"},
                 "click[#a]", 300, false, true},
        StepCase{"match_rewrites_the_rest", "match[%marka,#marka]\r\nclick[#a]", true,
                 QStringList{code(pc::match("#marka", "match_1_mat_")[0])}, "2_match[%marka]\r\nclick[#a]", 100,
                 false, true},
        StepCase{"2_match_resumes", "2_match[%marka]\r\nclick[#a]", true, QStringList{code(pc::click("#a")[0]), kEnd},
                 "click[#a]", 300, false, false},
        StepCase{"idtext_with_empty_value_runs_nothing", "idtext[,a]", true, QStringList{kEnd}, "idtext[,a]", 300,
                 false, false},
        StepCase{"page_commands_without_browser_do_nothing",
                 "qtext[a,#b]\r\nidtext[x,a]\r\ntext[abc]\r\nd_click[1,2]\r\nclick[#c]\r\nchange", false,
                 QStringList{kEnd}, "qtext[a,#b]\r\nidtext[x,a]\r\ntext[abc]\r\nd_click[1,2]\r\nclick[#c]\r\nchange",
                 300, false, false},
        StepCase{"text_and_d_click", "text[a$]\r\nd_click[100, 200]", true,
                 QStringList{"key 7: a", "key 7: $", "click 7: 100,200", kEnd}, "text[a$]\r\nd_click[100, 200]", 300,
                 false, false},
        StepCase{"pojemnosc_value_can_begin_a_later_command", "pojemnosc1[0-1000]=wait[5]", false, {}, "", 5, true,
                 true},
        StepCase{"premium_readers_use_their_tags",
                 "skladka_oc[#p1]\r\nskladka2_oc[#p2]\r\nskladka3_oc[#p3]\r\nwait[100]",
                 true,
                 {code(pc::skladka_oc("#p1", "msg_2_oc_7")[0]), code(pc::skladka_oc("#p2", "msg_2_2oc_7")[0]),
                  code(pc::skladka_oc("#p3", "msg_2_3oc_7")[0])},
                 "",
                 100,
                 true,
                 true,
                 {},
                 2},
        // The reading is still unanswered: the end waits for it on the slot timer.
        StepCase{"attr_skladka_oc_feeds_change", "attr_skladka_oc[data-x, y]\r\nchange", true,
                 QStringList{code(pc::attr_skladka_oc("data-x", "y", "msg_1_oc_7")[0]), code(pc::change("y")[0]),
                             code(pc::change("y")[1])},
                 "attr_skladka_oc[data-x, y]\r\nchange", 10000, true, true},
        StepCase{"attrtext_and_attrclick_take_the_whole_rest",
                 "attrtext[%miasto,data-f,a]b,c]\r\nattrclick[data-x,y]z]\r\nchange",
                 true,
                 codes(pc::attrtext("%miasto", "data-f", "a]b,c", "Łódź")) +
                     QStringList{code(pc::attrclick("data-x", "y]z")[0]), code(pc::change("y]z")[0]),
                                 code(pc::change("y]z")[1]), kEnd},
                 "attrtext[%miasto,data-f,a]b,c]\r\nattrclick[data-x,y]z]\r\nchange",
                 300,
                 false,
                 false,
                 {{"%miasto", "Łódź"}}},
        StepCase{"select_option_text_is_not_evaluated", "select[%a,#s]", true,
                 QStringList{code(pc::select("%a", "#s")[0]), kEnd}, "select[%a,#s]", 300, false, false,
                 {{"%a", "evaluated"}}},
        StepCase{"values_reach_the_page_encoded", "itext[%nazwisko,#n]", true,
                 codes(pc::itext("#n", "O\"Brien\\\nł")) + QStringList{kEnd}, "itext[%nazwisko,#n]", 300, false,
                 false, {{"%nazwisko", "O\"Brien\\\nł"}}}));

// One runner call on slot 1 of insurer 7 whose fields start as "old" (the
// premium selector "#old", 12 probes): the fields the commands leave behind.
struct FieldCase {
  // Printed by PrintTo as the row's label.
  const char* name;
  // Script run by one make_step call on slot 1.
  QString script;
  // When true, kId is put in host.browsers before the call.
  bool browser;
  std::vector<std::pair<std::string, QString>> expected;  // slot field -> its text after the call
};

// Makes gtest name a failing row by its name.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Turns a named slot field into text, so one table can compare strings, numbers and booleans; an
// unknown name returns "<no field ...>", which never equals an expected value, so a misspelt field
// name fails the row.
QString field_text(const aa_rec& slot, const std::string& field) {
  if (field == "objwait") return slot.objwait;
  if (field == "innerwait") return slot.innerwait;
  if (field == "wait_tick") return QString::number(slot.wait_tick);
  // The timer's interval and state are read as if they were fields, so rows can check them
  // together with the text fields.
  if (field == "interval") return QString::number(slot.t->interval());
  if (field == "timer_on") return slot.t->enabled() ? "yes" : "no";
  if (field == "skladka_oc") return slot.skladka_oc;
  if (field == "skladka2_oc") return slot.skladka2_oc;
  if (field == "skladka3_oc") return slot.skladka3_oc;
  if (field == "nopopup") return slot.nopopup ? "yes" : "no";
  return QStringLiteral("<no field %1>").arg(QString::fromStdString(field));
}

class RunnerFieldTest : public ::testing::TestWithParam<FieldCase> {};

// Each row checks only the fields it lists; unlisted fields are not compared.
TEST_P(RunnerFieldTest, LeavesTheSlotFields) {
  const FieldCase& c = GetParam();
  FakeRunnerHost host;
  if (c.browser) host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, c.script);
  // The starting values "old", "#old" and 12 let a row tell a field the command cleared or set
  // apart from one it left alone.
  slot.objwait = "old";
  slot.innerwait = "old";
  slot.wait_tick = 12;
  slot.skladka_oc = "#old";
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  // Appending the field name shows which listed field failed when a row lists several.
  for (const auto& [field, text] : c.expected) EXPECT_EQ(field_text(slot, field), text) << field;
}

// objwait stores its selector, clears innerwait, resets wait_tick from 12 to 0 and probes every
// 1000 ms; the id variants store the text with a leading '*', as "*it's" and "*m" show. wait[5]
// clears both element waits. Without a browser the three premium readers still store their
// selectors. A click on "#btnDocumentBlue" sets nopopup, while "#btnDocument" and the
// idclick/attrclick forms of the same id leave it "no".
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerFieldTest,
    ::testing::Values(
        FieldCase{"objwait", "objwait[#a]", true,
                  {{"objwait", "#a"}, {"innerwait", ""}, {"wait_tick", "0"}, {"interval", "1000"}, {"timer_on", "yes"}}},
        FieldCase{"idobjwait_marks_an_id", "idobjwait[it's]", true,
                  {{"objwait", "*it's"}, {"innerwait", ""}, {"wait_tick", "0"}, {"interval", "1000"}}},
        FieldCase{"innerwait", "innerwait[#m]", false,
                  {{"objwait", ""}, {"innerwait", "#m"}, {"wait_tick", "0"}, {"timer_on", "yes"}}},
        FieldCase{"idinnerwait_marks_an_id", "idinnerwait[m]", false,
                  {{"objwait", ""}, {"innerwait", "*m"}, {"wait_tick", "0"}}},
        FieldCase{"wait_ends_an_element_wait", "wait[5]", false, {{"objwait", ""}, {"innerwait", ""}}},
        FieldCase{"premium_readers_keep_their_selectors_without_browser",
                  "skladka_oc[#p1]\r\nskladka2_oc[#p2]\r\nskladka3_oc[#p3]", false,
                  {{"skladka_oc", "#p1"}, {"skladka2_oc", "#p2"}, {"skladka3_oc", "#p3"}}},
        FieldCase{"attr_skladka_oc_clears_the_selector", "attr_skladka_oc[data-x, y]\r\nchange", false,
                  {{"skladka_oc", ""}}},
        FieldCase{"attr_skladka_oc_without_browser_goes_on_with_its_last_argument",
                  "attr_skladka_oc[data-x,skladka2_oc[#p2]]", false, {{"skladka_oc", ""}, {"skladka2_oc", "#p2"}}},
        FieldCase{"idclick_and_attrclick_never_mark_the_popup",
                  "idclick[btnDocumentBlue]\r\nattrclick[id,#btnDocumentBlue]", true, {{"nopopup", "no"}}},
        FieldCase{"idclick_and_attrclick_never_mark_the_popup_without_browser",
                  "idclick[btnDocumentBlue]\r\nattrclick[id,#btnDocumentBlue]", false, {{"nopopup", "no"}}},
        FieldCase{"document_button_marks_the_popup", "click[#btnDocumentBlue]", true, {{"nopopup", "yes"}}},
        FieldCase{"document_button_marks_the_popup_without_browser", "click[#btnDocumentBlue]", false,
                  {{"nopopup", "yes"}}},
        FieldCase{"other_buttons_leave_the_popup", "click[#btnDocument]", true, {{"nopopup", "no"}}},
        // The page commands qtext to skladka_oc go on from attr_skladka_oc, so
        // what follows them is never read as skladka_oc, and always as skladka2_oc.
        FieldCase{"qtext_goes_on_past_skladka_oc", "qtext[a,#b]skladka_oc[#p]skladka2_oc[#q]", false,
                  {{"skladka_oc", "#old"}, {"skladka2_oc", ""}}},
        FieldCase{"skladka_oc_goes_on_past_itself", "skladka_oc[#p]skladka_oc[#r]skladka2_oc[#q]", false,
                  {{"skladka_oc", "#p"}, {"skladka2_oc", ""}}},
        FieldCase{"skladka_oc_goes_on_to_skladka2_oc", "skladka_oc[#p]skladka2_oc[#q]skladka3_oc[#r]", false,
                  {{"skladka_oc", "#p"}, {"skladka2_oc", "#q"}, {"skladka3_oc", "#r"}}},
        FieldCase{"raw_goes_on_past_skladka_oc", "raw[skladka_oc[#p]]", true, {{"skladka_oc", "#old"}}}));

// Checks the order of the keyword table, in which an earlier keyword wins a match.
TEST(ScriptRunner, NoKeywordIsTestedAfterAKeywordThatBeginsIt) {
  // A line that begins with the longer keyword would otherwise run the shorter one.
  const auto& table = script_commands::commands();
  // Each pair i < j is checked, so "titlewait2" must be listed before "titlewait", which it begins
  // with.
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      EXPECT_FALSE(table[j].keyword.startsWith(table[i].keyword))
          << table[j].keyword.toString().toStdString() << " after " << table[i].keyword.toString().toStdString();
}

// At factor 8 both 1000 and 100 are stretched by 4.2 (to 4200 and 420); factor 0 returns the pause
// unchanged, even -5; zero stays zero; a product past the int range is capped at 2147483647.
TEST(ScriptRunner, WaitPauseIsStretchedBySpeedFactor) {
  EXPECT_EQ(ScriptRunner::wait_interval(1000, 8), 4200);
  EXPECT_EQ(ScriptRunner::wait_interval(100, 8), 420);
  EXPECT_EQ(ScriptRunner::wait_interval(1000, 0), 1000);
  EXPECT_EQ(ScriptRunner::wait_interval(0, 8), 0);
  EXPECT_EQ(ScriptRunner::wait_interval(-5, 0), -5);
  EXPECT_EQ(ScriptRunner::wait_interval(2000000000, 10), 2147483647);

  // The same stretch through make_step: the slot's `wait` field is the factor the runner applies
  // to a wait line.
  FakeRunnerHost host;
  aa_rec& slot = host.add_slot(1, kId, "wait[1000]\r\nx");
  // With factor 8, wait[1000] must become the 4200 checked below.
  slot.wait = 8;
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(slot.t->interval(), 4200);
  EXPECT_TRUE(slot.t->enabled());
}

// "Kalk" is found in the last title "Kalkulator OC", so the rest of the same line runs at once and
// the next line's wait[10] sets the interval.
TEST(ScriptRunner, TitlewaitGoesOnWhenTheLastTitleHasTheTextAndLeavesNoWaitBehind) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, "titlewait[Kalk]click[#a]\r\nwait[10]");
  slot.lasttitle = "Kalkulator OC";
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(host.actions, QStringList{code(pc::click("#a")[0])});
  // A matched titlewait leaves no text behind for a later call to wait on.
  EXPECT_TRUE(slot.titlewait.isEmpty());
  EXPECT_TRUE(slot.working);
  EXPECT_EQ(slot.t->interval(), 10);
}

// The last title lacks "Kalk": the text is kept in titlewait and the next line stays in `s`.
TEST(ScriptRunner, TitlewaitWaitsWhenTheTitleLacksTheText) {
  FakeRunnerHost host;
  aa_rec& slot = host.add_slot(1, kId, "titlewait[Kalk]\r\nwait[10]");
  slot.lasttitle = "Logowanie";
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(slot.titlewait, "Kalk");
  EXPECT_FALSE(slot.working);
  EXPECT_EQ(slot.s, "wait[10]");
  // Interval 200 with the timer off, the same pair pagewait leaves in the table rows.
  EXPECT_EQ(slot.t->interval(), 200);
  EXPECT_FALSE(slot.t->enabled());
}

// Unlike plain titlewait, both variants wait although the last title contains the text.
TEST(ScriptRunner, TitlewaitTwoAndThreeWaitEvenForASeenTitle) {
  for (const QString& line : {QStringLiteral("titlewait2[Kalk]"), QStringLiteral("titlewait3[Kalk]")}) {
    FakeRunnerHost host;
    aa_rec& slot = host.add_slot(1, kId, line + "\r\nwait[10]");
    slot.lasttitle = "Kalkulator";
    ScriptRunner runner(host, host);
    runner.make_step(kId);
    EXPECT_EQ(slot.titlewait, "Kalk");
    EXPECT_FALSE(slot.working);
    EXPECT_EQ(slot.s, "wait[10]");
    // Only titlewait3 also clears lasttitle; titlewait2 leaves it as it was.
    EXPECT_EQ(slot.lasttitle, line.startsWith("titlewait3") ? QString() : QStringLiteral("Kalkulator"));
  }
}

// An empty text is contained in any string, yet the runner still waits rather than going on to
// wait[10].
TEST(ScriptRunner, EmptyTitlewaitTextNeverCountsAsSeen) {
  FakeRunnerHost host;
  aa_rec& slot = host.add_slot(1, kId, "titlewait[]\r\nwait[10]");
  slot.lasttitle = "Kalkulator";
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_FALSE(slot.working);
  EXPECT_EQ(slot.s, "wait[10]");
}

// Range lines write i1, i2 and v into the numbered table entry; the value " 1 " is stored trimmed
// as "1".
TEST(ScriptRunner, RangeLinesWriteTheirTablesAndIgnoreIndexesOutside) {
  FakeRunnerHost host;
  aa_rec& slot = host.add_slot(
      1, kId, "pojemnosc2[0-1000]= 1 \r\npojemnosc21[0-5]=x\r\ndrzwi5[4-5]=5d\r\ndrzwi0[1-2]=y\r\ndrzwi[1-2]=z");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  // pojemnosc2[0-1000] is read as index 2 with bounds 0 and 1000.
  EXPECT_EQ(slot.pojemnosc[2].i1, 0);
  EXPECT_EQ(slot.pojemnosc[2].i2, 1000);
  EXPECT_EQ(slot.pojemnosc[2].v, "1");
  EXPECT_EQ(slot.drzwi[5].i1, 4);
  EXPECT_EQ(slot.drzwi[5].v, "5d");
  // drzwi0 and drzwi without an index write nothing into entries 1 to 4; only entry 5 gets a
  // value.
  for (int k = 1; k <= 5; ++k)
    if (k != 5) {
      EXPECT_TRUE(slot.drzwi[k].v.isEmpty()) << k;
    }
  // No line stops the script, so one call reaches the end and only the premium insertion is
  // recorded.
  EXPECT_EQ(host.actions, QStringList{kEnd});
}

// The stop flag is already set, so click[#a] is never sent and the end runs at once.
TEST(ScriptRunner, StopFlagGoesStraightToTheEnd) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  host.stop = true;
  aa_rec& slot = host.add_slot(1, kId, "click[#a]\r\nwait[10]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(host.actions, QStringList{kEnd});
  EXPECT_FALSE(slot.working);
}

// on_code sets the flag as soon as the first page code runs, so "#b" is never clicked and the end
// follows.
TEST(ScriptRunner, StopFlagIsTestedBeforeEachLine) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  // The flag is set from inside the host, while the runner is still in the middle of its call.
  host.on_code = [&host](const QString&) { host.stop = true; };
  host.add_slot(1, kId, "click[#a]\r\nclick[#b]\r\nwait[10]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(host.actions, (QStringList{code(pc::click("#a")[0]), kEnd}));
}

// No slot has id 99, so the call records nothing, not even an end.
TEST(ScriptRunner, IdWithoutSlotDoesNothing) {
  FakeRunnerHost host;
  host.add_slot(1, kId, "click[#a]");
  ScriptRunner runner(host, host);
  runner.make_step(99);
  EXPECT_TRUE(host.actions.isEmpty());
}

// Pins the exact text of the second script that the runner starts for some slots whose end found
// no premium.
TEST(ScriptRunner, WartaSecondScriptIsExact) {
  // The %1 in the grid selector is the table column; the expected text fills in 2 for innerwait
  // and skladka_oc, then 3 and 4 for the other two readers.
  const QString grid = ".variant-tile__body__grid > tbody:nth-child(2) > tr:nth-child(1) > td:nth-child(%1) > "
                       "variant-checkbox-info:nth-child(1) > div:nth-child(1) > ng-transclude:nth-child(1) > "
                       "span:nth-child(2)";
  const QString expected = "click[#OC-CHECKBOX]\r\nwait[1000]\r\nclick[#variant-bonus-OCZK]\r\nwait[1000]\r\n"
                           "click[#variant-bonus-NNW]\r\nwait[1000]\r\nclick[#footer-button-recalculate-policy]\r\n"
                           "innerwait[" + grid.arg(2) + "]\r\nwait[1000]\r\nskladka_oc[" + grid.arg(2) +
                           "]\r\nskladka2_oc[" + grid.arg(3) + "]\r\nskladka3_oc[" + grid.arg(4) + "]\r\nwait[100]";
  EXPECT_EQ(ScriptRunner::warta_second_script(), expected);
}

// Runs the slot's script to its end, as the slot timer would, at most 40 calls.
void run_to_end(ScriptRunner& runner, aa_rec& slot) {
  // Each call plays one timer tick; the bound of 40 stops a test whose script never clears
  // `working`.
  for (int i = 0; i < 40 && slot.working; ++i) runner.make_step(kId);
}

// A script that ends with its premium reading unanswered waits up to ten
// seconds for the answer. The slot's timeline is played on a clock the test
// moves: the slot timer ticks its interval after it was last started (as the
// timer handler, the test calls the runner then), and the page answers at the
// row's time.
struct BoundCase {
  const char* name;
  // When the page answers msg_1_oc_7, in ms on the test's clock.
  qint64 answer_at_ms;
  const char* written;  // the first premium the end writes
};

class ScriptRunnerPremiumBound : public ::testing::TestWithParam<BoundCase> {};

// Drives the slot timer by hand: each loop pass either delivers the page's answer before the next
// tick or plays that tick.
TEST_P(ScriptRunnerPremiumBound, TheEndWaitsTenSecondsForTheAnswer) {
  const BoundCase& c = GetParam();
  FakeRunnerHost host;
  host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, "skladka_oc[#oc]");
  std::vector<std::pair<qint64, QString>> ends;  // when the end wrote, and what
  qint64 now = 0;
  // Records the clock time and the premium at the moment the runner inserts it.
  host.on_wstaw = [&](int n) { ends.emplace_back(now, host.table.aa[n].kwota_oc); };
  ScriptRunner runner(host, host);
  // The runner measures the ten-second wait on this clock, so the test controls time fully.
  runner.now_ms = [&] { return now; };

  // Sends the reading; an unanswered reading holds the end, so nothing is inserted yet.
  runner.make_step(kId);
  ASSERT_TRUE(ends.empty());  // held for the reading
  bool answered = false;
  // At most ten passes; the loop ends as soon as the first insertion is recorded.
  for (int ticks = 0; ends.empty() && ticks < 10; ++ticks) {
    ASSERT_TRUE(slot.t->enabled());
    const qint64 tick_at = now + slot.t->interval();
    // The answer comes before the next tick, so it is played first and the same tick is checked
    // again on the next pass.
    if (!answered && c.answer_at_ms < tick_at) {
      now = c.answer_at_ms;
      // Writes the answer into host.table under its tag, then tells the runner slot 1's reading is
      // answered.
      portal::apply_bridge_message(host.table, QStringLiteral("msg_1_oc_7"), QStringLiteral("850,00"));
      runner.premium_answered(1);
      answered = true;
      continue;
    }
    now = tick_at;
    // The timer is switched off first, so its state after make_step shows whether the runner
    // started it again.
    slot.t->set_enabled(false);
    runner.make_step(kId);
  }
  // Exactly one insertion: an answer must not cause a second end.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].second, QString::fromUtf8(c.written));
  // The end never comes later than 10000 ms, whenever the answer arrives.
  EXPECT_LE(ends[0].first, 10000);
  EXPECT_FALSE(slot.working);
}

// Answers at 1000, 5000 and 9999 ms are inserted as "850,00"; at 11000 ms the end has already
// inserted an empty premium by the bound.
INSTANTIATE_TEST_SUITE_P(Rows, ScriptRunnerPremiumBound,
                         ::testing::Values(BoundCase{"AnswerAtOneSecond", 1000, "850,00"},
                                           BoundCase{"AnswerAtFiveSeconds", 5000, "850,00"},
                                           BoundCase{"AnswerJustBeforeTheBound", 9999, "850,00"},
                                           BoundCase{"AnswerAtElevenSeconds", 11000, ""}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// A premium reading asked of a tab that is gone is never answered: the
// script's end waits for none of it. The tab is gone before the script,
// starts closing as the reading goes out (the tab host then takes no page
// code, though the view stays until the close ends), goes during the
// script's last pause, or goes while the end waits. The test's clock plays
// the slot timer as above; the end writes at the row's time.
enum class TabGoes { BeforeTheScript, ClosingAsTheReadingGoesOut, At };

struct GoneTabCase {
  // Printed by PrintTo as the row's label.
  const char* name;
  // Script of slot 1, ending with a premium reading or with a pause after one.
  QString script;
  // Which way the tab goes; At uses gone_at_ms.
  TabGoes goes;
  qint64 gone_at_ms;  // when the tab is gone (its close has ended), unless before the script
  qint64 end_at_ms;   // when the end writes
};

// Makes gtest name a failing row by its name.
void PrintTo(const GoneTabCase& c, std::ostream* os) { *os << c.name; }

class ScriptRunnerGoneTab : public ::testing::TestWithParam<GoneTabCase> {};

// The runner's host whose tab may be closing: code is refused, the view stays.
class ClosingTabHost : public FakeRunnerHost {
 public:
  // Set by on_code in the row whose tab starts closing as the reading goes out.
  bool tab_closing = false;
  // The base call runs first in every case; while tab_closing is set its result is reported to the
  // runner as refused.
  bool run_page_code(int id, const QString& code) override {
    return FakeRunnerHost::run_page_code(id, code) && !tab_closing;
  }
};

// Same hand-played clock as the premium bound test, but here the tab goes instead of the page
// answering.
TEST_P(ScriptRunnerGoneTab, TheEndDoesNotWaitForIt) {
  const GoneTabCase& c = GetParam();
  ClosingTabHost host;
  host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, c.script);
  qint64 now = 0;
  // Ticks are timed from the timer's last start, since a restart resets when the next tick falls.
  qint64 started_at = 0;  // when the slot timer last started
  std::optional<qint64> ended_at;
  host.on_wstaw = [&](int) { ended_at = now; };
  ScriptRunner runner(host, host);
  runner.now_ms = [&] { return now; };

  bool gone = false;
  // Removes the browser, tells the runner, and moves started_at only if the runner restarted or
  // retimed the timer.
  const auto tab_gone = [&] {
    host.browsers.erase(kId);
    gone = true;
    // State is taken before tab_closed so a restart can be told from a timer that simply kept
    // running.
    const bool was_on = slot.t->enabled();
    const int interval = slot.t->interval();
    runner.tab_closed(kId);
    // A running timer starts again only with a new interval.
    if (slot.t->enabled() && (!was_on || slot.t->interval() != interval)) started_at = now;
  };
  // One tick played as the timer handler: timer off, runner called, start time noted if the runner
  // started the timer again.
  const auto tick = [&] {
    slot.t->set_enabled(false);
    runner.make_step(kId);
    if (slot.t->enabled()) started_at = now;
  };
  // Gone before the first call, so the reading is asked of a tab that is already gone.
  if (c.goes == TabGoes::BeforeTheScript) tab_gone();
  if (c.goes == TabGoes::ClosingAsTheReadingGoesOut) host.on_code = [&](const QString&) { host.tab_closing = true; };

  // The first call sends the reading, or in the closing row has it refused.
  tick();
  for (int ticks = 0; !ended_at && ticks < 10; ++ticks) {
    ASSERT_TRUE(slot.t->enabled());
    // The next tick falls one interval after the timer's last start.
    const qint64 tick_at = started_at + slot.t->interval();
    // The tab goes before the next tick, so that is played first and the tick is checked again on
    // the next pass.
    if (!gone && c.gone_at_ms < tick_at) {
      now = c.gone_at_ms;
      tab_gone();
      continue;
    }
    // Keeps the clock from going back when the tab went after the computed tick time.
    now = std::max(now, tick_at);
    tick();
  }
  ASSERT_TRUE(ended_at.has_value());
  EXPECT_EQ(*ended_at, c.end_at_ms);
  EXPECT_FALSE(slot.working);
  // end_held false shows no hold on the end is left on the slot after it ran.
  EXPECT_FALSE(slot.end_held);
}

// Refused or gone before the script, the end writes at 0; gone at 200 within wait[500], it writes
// when the pause ends at 500; gone at 3000 while the end waits, it writes at 3000.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptRunnerGoneTab,
    ::testing::Values(
        GoneTabCase{"GoneBeforeTheScript", "skladka_oc[#oc]\r\nskladka2_oc[#oc2]", TabGoes::BeforeTheScript, 0, 0},
        GoneTabCase{"ClosingAsTheReadingGoesOut", "skladka_oc[#oc]\r\nskladka2_oc[#oc2]",
                    TabGoes::ClosingAsTheReadingGoesOut, 3000, 0},
        GoneTabCase{"GoneDuringTheLastPause", "skladka_oc[#oc]\r\nwait[500]", TabGoes::At, 200, 500},
        GoneTabCase{"GoneWhileTheEndWaits", "skladka_oc[#oc]", TabGoes::At, 3000, 3000}),
    [](const ::testing::TestParamInfo<GoneTabCase>& info) { return std::string(info.param.name); });

// For the test's ozn with an empty or zero premium, the end relabels the slot with a trailing "1",
// keeps it working and starts the second script, whose first click follows kEnd.
TEST(ScriptRunner, WartaWithoutPremiumRunsTheSecondScriptOnce) {
  for (const QString& premium : {QString(), QStringLiteral("0,00 zł")}) {
    FakeRunnerHost host;
    host.browsers.insert(kId);
    aa_rec& slot = host.add_slot(1, kId, "click[#calc]", "Warta");
    slot.kwota_oc = premium;
    ScriptRunner runner(host, host);
    runner.premium_wait_ms = 0;  // the fake page never answers the second script's readings
    runner.make_step(kId);
    EXPECT_EQ(slot.ozn, "Warta1");
    EXPECT_TRUE(slot.working);
    EXPECT_EQ(host.actions, (QStringList{code(pc::click("#calc")[0]), kEnd, code(pc::click("#OC-CHECKBOX")[0])}));
    // The second script runs through the timer ticks; its end records kEnd again, and since the
    // ozn already ends in "1" no third run starts.
    run_to_end(runner, slot);
    EXPECT_FALSE(slot.working);
    EXPECT_EQ(slot.ozn, "Warta1");
    EXPECT_EQ(host.actions.count(kEnd), 2);
    EXPECT_EQ(slot.s, "");
  }
}

// A premium present, another ozn, an already-relabelled ozn or one differing only in case: each
// gets one end and keeps its ozn.
TEST(ScriptRunner, OnlyWartaWithoutPremiumGetsTheSecondScript) {
  struct Row {
    QString ozn;
    QString premium;
  };
  for (const Row& row : {Row{"Warta", "1 234,56 zł"}, Row{"Proama", ""}, Row{"Warta1", ""}, Row{"warta", ""}}) {
    FakeRunnerHost host;
    aa_rec& slot = host.add_slot(1, kId, "wait[1]", row.ozn);
    slot.kwota_oc = row.premium;
    ScriptRunner runner(host, host);
    run_to_end(runner, slot);
    EXPECT_EQ(slot.ozn, row.ozn);
    EXPECT_EQ(host.actions, QStringList{kEnd}) << row.ozn.toStdString();
    EXPECT_FALSE(slot.working);
  }
}

// on_wstaw fills kwota_oc during the insertion, so the premium check after it sees a value and no
// second script starts.
TEST(ScriptRunner, PremiumArrivingBeforeTheEndStopsTheSecondScript) {
  FakeRunnerHost host;
  aa_rec& slot = host.add_slot(1, kId, "wait[1]", "Warta");
  host.on_wstaw = [&slot](int) { slot.kwota_oc = "812,00 zł"; };
  ScriptRunner runner(host, host);
  run_to_end(runner, slot);
  EXPECT_EQ(slot.ozn, "Warta");
  EXPECT_EQ(host.actions.count(kEnd), 1);
}

// entertextenter sends Enter, then asks the host for a 100 ms pause; the rest of the line and the
// script go on only when the host runs the pause.
TEST(ScriptRunner, EntertextenterPausesOnTheEventLoopAndGoesOn) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  // Typed key by key after the first pause: "00-950" gives the six key actions checked below.
  host.variables["%kod"] = "00-950";
  aa_rec& slot = host.add_slot(1, kId, "entertextenter[%kod]\r\nclick[#a]\r\nwait[10]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100"}));
  EXPECT_TRUE(runner.in_pause(kId));

  // A second call for the same slot during the pause must not run the lines twice.
  runner.make_step(kId);
  // Still the first Enter and pause only; the second call added nothing.
  EXPECT_EQ(host.actions.size(), 2);

  // Two pauses are queued in turn: the first types the value and queues the second, which sends
  // Enter and goes on with the script.
  ASSERT_TRUE(host.run_next_pause());
  ASSERT_TRUE(host.run_next_pause());
  EXPECT_FALSE(runner.in_pause(kId));
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100", "key 7: 0", "key 7: 0", "key 7: -",
                                       "key 7: 9", "key 7: 5", "key 7: 0", "pause 100", "key 7: <Enter>",
                                       code(pc::click("#a")[0])}));
  EXPECT_EQ(slot.s, "");
  // The script went on after the pause, and wait[10] set the timer.
  EXPECT_EQ(slot.t->interval(), 10);
}

// With no value, both pauses still happen with no keys between the two Enters.
TEST(ScriptRunner, EntertextenterWithEmptyValueSendsOnlyTheTwoEnters) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  host.add_slot(1, kId, "entertextenter[]\r\nwait[10]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  while (host.run_next_pause()) {
  }
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100", "pause 100", "key 7: <Enter>"}));
}

TEST(ScriptRunner, TabClosedDuringThePauseSendsNothingMore) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, "entertextenter[ab]\r\nclick[#a]\r\nwait[10]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  // Removing the browser before the pauses run means no more key or click actions get recorded.
  host.browsers.clear();
  while (host.run_next_pause()) {
  }
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100"}));
  EXPECT_EQ(slot.t->interval(), 10);  // the script itself goes on as without a browser
}

// A new run on the same slot index makes the pending pause do nothing.
TEST(ScriptRunner, NewRunDuringThePauseEndsTheOldScript) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  host.add_slot(1, kId, "entertextenter[ab]\r\nclick[#old]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  // The run start resets the slot and gives it a new timer.
  aa_rec& slot = host.add_slot(1, kId, "click[#new]\r\nwait[10]");
  // Replacing the slot already clears the runner's pause state for this id.
  EXPECT_FALSE(runner.in_pause(kId));
  while (host.run_next_pause()) {
  }
  // The old script's remaining keys and "#old" click are never recorded.
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100"}));
  runner.make_step(kId);
  EXPECT_EQ(host.actions.last(), code(pc::click("#new")[0]));
  EXPECT_EQ(slot.s, "");
}

// The stop flag set during the pause makes the pause go straight to the end instead of typing the
// value.
TEST(ScriptRunner, StopDuringThePauseEndsTheScript) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, "entertextenter[ab]\r\nclick[#a]");
  ScriptRunner runner(host, host);
  runner.make_step(kId);
  host.stop = true;
  while (host.run_next_pause()) {
  }
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100", kEnd}));
  EXPECT_FALSE(slot.working);
}

// The runner is destroyed while its pause is still queued in the host; running the pause
// afterwards records no more actions.
TEST(ScriptRunner, RunnerGoneDuringThePauseIsSafe) {
  FakeRunnerHost host;
  host.browsers.insert(kId);
  host.add_slot(1, kId, "entertextenter[ab]\r\nclick[#a]");
  {
    ScriptRunner runner(host, host);
    runner.make_step(kId);
  }
  while (host.run_next_pause()) {
  }
  EXPECT_EQ(host.actions, (QStringList{"key 7: <Enter>", "pause 100"}));
}

}  // namespace
