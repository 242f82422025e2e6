// The wait rules over a fake browser: the timer ticks are driven by hand, so
// no test depends on time passing.
#include "portal/script/wait_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "fake_runner_host.h"
#include "portal/script/probe.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
#include "support/event_loop_wait.h"

namespace {

using test_support::FakeRunnerHost;

// Insurer id 7 sits in slot 2. Slot 1 holds another insurer, so events must be matched to a slot
// by id and not by position.
constexpr int kId = 7;
constexpr int kSlot = 2;

// FakeRunnerHost serves as both runner host and browser. browser decides whether id 7 is in
// host.browsers, which controls whether probes are sent. abandoned records every slot number
// emitted by the abandoned signal.
struct WaitRig {
  // Members are initialised in declaration order, host then runner then rules, so host exists
  // before the other two take references to it.
  explicit WaitRig(const QString& script, bool browser = true) : runner(host, host), rules(host, host, runner) {
    if (browser) host.browsers.insert(kId);
    host.add_slot(1, 3, QString());  // another insurer in slot 1
    host.add_slot(kSlot, kId, script);
    QObject::connect(&rules, &WaitRules::abandoned, [this](int n) { abandoned.push_back(n); });
  }
  aa_rec& slot() { return host.table.aa[kSlot]; }
  // Load ends with 200 and the first tick runs the script up to its first wait.
  void start() {
    rules.BrowserLoadEnd(kId, 200);
    rules.T_onTimer(kId);
  }
  // Counts the element and content probes the fake recorded as code sent to insurer 7, recognised
  // by their common opening text.
  int probes() const {
    int count = 0;
    for (const QString& a : host.actions)
      if (a.startsWith(QStringLiteral("code 7: (function () { var x"))) ++count;
    return count;
  }
  // The rules' pending token for the slot, as the text on_probe_answer takes.
  QString last_token() const { return QString::number(rules.pending_token(kSlot)); }
  // The fake logs this action when a script reaches its end and the premium is inserted for slot
  // 2.
  bool ended() const { return host.actions.contains(QStringLiteral("wstaw_kwota_oc 2")); }

  FakeRunnerHost host;
  ScriptRunner runner;
  WaitRules rules;
  std::vector<int> abandoned;
};

// A 500 or a 0 leaves the timer off. The 200 load switches the timer on and sets working back to
// true. After the first tick clears first, a later 200 load starts nothing, even with the timer
// off.
TEST(WaitRules, FirstLoadWith200StartsTheScriptOnce) {
  WaitRig rig("wait[100]\r\nclick[#go]");
  rig.rules.BrowserLoadEnd(kId, 500);
  EXPECT_FALSE(rig.slot().t->enabled());
  rig.rules.BrowserLoadEnd(kId, 0);
  EXPECT_FALSE(rig.slot().t->enabled());
  rig.slot().working = false;
  rig.rules.BrowserLoadEnd(kId, 200);
  EXPECT_TRUE(rig.slot().t->enabled());
  EXPECT_TRUE(rig.slot().working);
  rig.rules.T_onTimer(kId);  // first tick: the script runs up to its pause
  EXPECT_FALSE(rig.slot().first);
  EXPECT_EQ(rig.slot().s, "click[#go]");
  rig.slot().t->set_enabled(false);
  rig.rules.BrowserLoadEnd(kId, 200);  // later loads start nothing
  EXPECT_FALSE(rig.slot().t->enabled());
}

// Id 99 matches no slot, so no event records an action, starts the timer or sets lastpage.
TEST(WaitRules, EventsOfAnInsurerWithoutSlotChangeNothing) {
  WaitRig rig("wait[100]");
  rig.rules.BrowserLoadEnd(99, 200);
  rig.rules.BrowserAddressChange(99, QStringLiteral("http://x/"));
  rig.rules.BrowserTitleChange(99, QStringLiteral("T"));
  rig.rules.T_onTimer(99);
  EXPECT_TRUE(rig.host.actions.isEmpty());
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_TRUE(rig.slot().lastpage.isEmpty());
}

struct PauseCase {
  int factor;
  const char* line;
  int interval;
};

class WaitRulesPause : public ::testing::TestWithParam<PauseCase> {};

// The slot's wait factor stretches the pause. The rows fit ms × (1 + 0.4 × factor), for example
// 1000 × 4.2 = 4200 for factor 8. The following tick switches the timer off and runs the rest of
// the script to its end.
TEST_P(WaitRulesPause, IsStretchedByTheSpeedFactorAndEndsOnTheNextTick) {
  WaitRig rig(QString::fromLatin1(GetParam().line) + "\r\nclick[#go]");
  rig.slot().wait = GetParam().factor;
  rig.start();
  EXPECT_EQ(rig.slot().t->interval(), GetParam().interval);
  EXPECT_TRUE(rig.slot().t->enabled());
  EXPECT_FALSE(rig.ended());
  rig.rules.T_onTimer(kId);
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_TRUE(rig.ended());
  EXPECT_FALSE(rig.slot().working);
}

INSTANTIATE_TEST_SUITE_P(Factors, WaitRulesPause,
                         ::testing::Values(PauseCase{8, "wait[1000]", 4200}, PauseCase{8, "wait[100]", 420},
                                           PauseCase{0, "wait[1000]", 1000}, PauseCase{10, "wait[250]", 1250},
                                           PauseCase{8, "wait[0]", 0}));

// objwait stores the selector and ticks every 1000 ms, and each tick sends one element probe under
// a single token. An empty answer keeps waiting, and wait_tick counts the probes. The answer
// "jest" is stored in objwait, so the next tick sends no probe, moves on and clears the token.
TEST(WaitRules, ElementWaitProbesUntilTheAnswerAndGoesOn) {
  WaitRig rig("objwait[#late]\r\nclick[#go]");
  rig.start();
  EXPECT_EQ(rig.slot().objwait, "#late");
  EXPECT_EQ(rig.slot().t->interval(), 1000);
  rig.rules.T_onTimer(kId);
  ASSERT_EQ(rig.probes(), 1);
  const QString token = rig.last_token();
  EXPECT_EQ(rig.host.actions.last(),
            "code 7: " + probe::element_probe("#late", probe::probe_tag(kSlot, token.toULongLong())));
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "obj", token, ""));  // not there yet
  rig.rules.T_onTimer(kId);
  EXPECT_EQ(rig.probes(), 2);
  EXPECT_EQ(rig.last_token(), token);  // one token for the whole wait
  EXPECT_EQ(rig.slot().wait_tick, 2);
  EXPECT_TRUE(rig.rules.on_probe_answer(kSlot, "obj", token, "jest"));
  EXPECT_EQ(rig.slot().objwait, "jest");
  rig.rules.T_onTimer(kId);
  EXPECT_EQ(rig.probes(), 2);
  EXPECT_TRUE(rig.ended());
  EXPECT_EQ(rig.rules.pending_token(kSlot), 0u);
}

// innerwait sends the content probe instead. An answer arriving as a bridge message under the
// probe's tag releases the wait just as on_probe_answer does.
TEST(WaitRules, ContentWaitUsesTheContentProbeAndTheSameAnswer) {
  WaitRig rig("innerwait[#marka]\r\nclick[#go]");
  rig.start();
  rig.rules.T_onTimer(kId);
  ASSERT_EQ(rig.probes(), 1);
  EXPECT_EQ(rig.host.actions.last(),
            "code 7: " + probe::content_probe("#marka", probe::probe_tag(kSlot, rig.rules.pending_token(kSlot))));
  EXPECT_TRUE(rig.rules.on_bridge_message(probe::probe_tag(kSlot, rig.rules.pending_token(kSlot)), "jest"));
  rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.ended());
}

// Each wait gets its own token and restarts wait_tick at 0. An answer carrying the first wait's
// token is refused both before and after the second wait's first probe, so only the current token
// can release a wait.
TEST(WaitRules, LateAnswerOfAnEarlierWaitNeverReleasesTheNextOne) {
  WaitRig rig("objwait[#a]\r\nobjwait[#a]\r\nclick[#go]");
  rig.start();
  rig.rules.T_onTimer(kId);
  rig.rules.T_onTimer(kId);  // two probes out for the first wait
  const QString first = rig.last_token();
  EXPECT_TRUE(rig.rules.on_probe_answer(kSlot, "obj", first, "jest"));
  rig.rules.T_onTimer(kId);  // released: the second wait begins
  EXPECT_EQ(rig.slot().objwait, "#a");
  EXPECT_EQ(rig.slot().wait_tick, 0);
  // The second probe of the first wait answers late, before and after the
  // second wait's first probe.
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "obj", first, "jest"));
  rig.rules.T_onTimer(kId);
  EXPECT_NE(rig.last_token(), first);
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "obj", first, "jest"));
  EXPECT_EQ(rig.slot().objwait, "#a");
  rig.rules.T_onTimer(kId);
  EXPECT_FALSE(rig.ended());
  EXPECT_TRUE(rig.rules.on_probe_answer(kSlot, "obj", rig.last_token(), "jest"));
  rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.ended());
}

// An answer counts only when slot, kind "obj", token and the exact value "jest" all match. Another
// slot, an out-of-range slot, another kind, a token with an extra digit, an upper-case value, or a
// tag with a wrong kind or a non-numeric slot is refused, and objwait is left as it was.
TEST(WaitRules, AnswersForAnotherSlotKindOrValueAreIgnored) {
  WaitRig rig("objwait[#a]\r\nclick[#go]");
  rig.start();
  rig.rules.T_onTimer(kId);
  const QString token = rig.last_token();
  EXPECT_FALSE(rig.rules.on_probe_answer(1, "obj", token, "jest"));
  EXPECT_FALSE(rig.rules.on_probe_answer(30, "obj", token, "jest"));
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "oc", token, "jest"));
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "obj", "1" + token, "jest"));
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "obj", token, "JEST"));
  EXPECT_FALSE(rig.rules.on_bridge_message("msg_2_oc_" + token, "jest"));
  EXPECT_FALSE(rig.rules.on_bridge_message("msg_x_obj_" + token, "jest"));
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "inner", token, "jest"));
  EXPECT_EQ(rig.slot().objwait, "#a");
  EXPECT_TRUE(rig.rules.on_probe_answer(kSlot, "obj", token, "jest"));
}

// kProbeLimit ticks send 20 probes. The next tick sends none and gives up: it emits abandoned with
// the slot, clears the script, clears working and stops the timer.
TEST(WaitRules, GivesUpAfterTwentyProbesWithoutAnotherProbe) {
  WaitRig rig("objwait[#never]\r\nclick[#go]");
  rig.start();
  for (int i = 0; i < WaitRules::kProbeLimit; ++i) rig.rules.T_onTimer(kId);
  EXPECT_EQ(rig.probes(), 20);
  EXPECT_TRUE(rig.abandoned.empty());
  rig.rules.T_onTimer(kId);
  EXPECT_EQ(rig.probes(), 20);
  EXPECT_EQ(rig.abandoned, std::vector<int>{kSlot});
  EXPECT_TRUE(rig.slot().s.isEmpty());
  EXPECT_FALSE(rig.slot().working);
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_FALSE(rig.ended());  // no premium is inserted for a dropped script
}

// An answer that arrives after the twentieth probe but before the next tick still releases the
// wait.
TEST(WaitRules, AnswerToTheTwentiethProbeStillLetsTheScriptGoOn) {
  WaitRig rig("objwait[#slow]\r\nclick[#go]");
  rig.start();
  for (int i = 0; i < WaitRules::kProbeLimit; ++i) rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.rules.on_probe_answer(kSlot, "obj", rig.last_token(), "jest"));
  rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.abandoned.empty());
  EXPECT_TRUE(rig.ended());
}

// Without a browser, ticks neither send probes nor raise wait_tick, so the limit is never reached.
// Once the browser exists, a probe goes out with the id written as a double-quoted script string,
// so the single quote in "it's" does not end it.
TEST(WaitRules, WithoutBrowserNoProbeIsSentOrCounted) {
  WaitRig rig("idobjwait[it's]\r\nclick[#go]", false);
  rig.start();
  for (int i = 0; i < 30; ++i) rig.rules.T_onTimer(kId);
  EXPECT_EQ(rig.probes(), 0);
  EXPECT_EQ(rig.slot().wait_tick, 0);
  EXPECT_TRUE(rig.abandoned.empty());
  rig.host.browsers.insert(kId);
  rig.rules.T_onTimer(kId);
  ASSERT_EQ(rig.probes(), 1);
  EXPECT_TRUE(rig.host.actions.last().contains("document.getElementById(\"it's\")"));
}

// pagewait switches the timer and working off. Every address is recorded in lastpage, but only one
// containing the text with the same case releases the wait, clears pagewait and resumes at a 200
// ms interval.
TEST(WaitRules, AddressWaitIsReleasedByAnAddressThatContainsTheText) {
  WaitRig rig("pagewait[krok=2]\r\nclick[#go]");
  rig.start();
  EXPECT_FALSE(rig.slot().working);
  EXPECT_FALSE(rig.slot().t->enabled());
  rig.rules.BrowserAddressChange(kId, QUrl("http://127.0.0.1/calc.html?KROK=2"));
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_EQ(rig.slot().lastpage, "http://127.0.0.1/calc.html?KROK=2");
  rig.rules.BrowserAddressChange(kId, QUrl("http://127.0.0.1/calc.html?krok=2"));
  EXPECT_TRUE(rig.slot().working);
  EXPECT_TRUE(rig.slot().t->enabled());
  EXPECT_EQ(rig.slot().t->interval(), 200);
  EXPECT_TRUE(rig.slot().pagewait.isEmpty());
  rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.ended());
}

// While the window closes, an address change is neither recorded nor checked. A title is recorded,
// but it does not release titlewait.
TEST(WaitRules, AddressChangeWhileClosingIsIgnoredButTitleIsRecorded) {
  WaitRig rig("titlewait2[Kalk]\r\nclick[#go]");
  rig.start();
  rig.slot().pagewait = "calc";
  rig.host.window_closing = true;
  rig.rules.BrowserAddressChange(kId, QStringLiteral("http://x/calc"));
  EXPECT_TRUE(rig.slot().lastpage.isEmpty());
  EXPECT_EQ(rig.slot().pagewait, "calc");
  rig.rules.BrowserTitleChange(kId, QStringLiteral("Kalkulator"));
  EXPECT_EQ(rig.slot().lasttitle, "Kalkulator");
  EXPECT_EQ(rig.slot().titlewait, "Kalk");
  EXPECT_FALSE(rig.slot().t->enabled());
}

// For titlewait2, a title seen before the wait does not count, and the match keeps case.
// "Kalkulator OC" contains the text and releases the wait.
TEST(WaitRules, TitleWaitIsReleasedByANewTitleThatContainsTheText) {
  WaitRig rig("titlewait2[Kalkulator]\r\nclick[#go]");
  rig.slot().lasttitle = "Kalkulator";  // seen before the wait: does not count
  rig.start();
  EXPECT_FALSE(rig.slot().t->enabled());
  rig.rules.BrowserTitleChange(kId, QStringLiteral("kalkulator"));
  EXPECT_FALSE(rig.slot().t->enabled());
  rig.rules.BrowserTitleChange(kId, QStringLiteral("Kalkulator OC"));
  EXPECT_TRUE(rig.slot().t->enabled());
  EXPECT_TRUE(rig.slot().working);
  EXPECT_TRUE(rig.slot().titlewait.isEmpty());
  rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.ended());
}

// titlewait is met at start from the title already in lasttitle, so the script goes straight on to
// pagewait. A repeat of that title does not restart the timer; only the address releases pagewait.
TEST(WaitRules, TitleWaitSatisfiedAtOnceCannotRestartALaterWait) {
  WaitRig rig("titlewait[Logowanie]\r\npagewait[calc]\r\nclick[#go]");
  rig.slot().lasttitle = "Logowanie - portal";
  rig.start();
  EXPECT_EQ(rig.slot().pagewait, "calc");
  EXPECT_TRUE(rig.slot().titlewait.isEmpty());
  rig.rules.BrowserTitleChange(kId, QStringLiteral("Logowanie - portal"));
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_FALSE(rig.slot().working);
  rig.rules.BrowserAddressChange(kId, QStringLiteral("http://x/calc.html"));
  rig.rules.T_onTimer(kId);
  EXPECT_TRUE(rig.ended());
}

// An empty wait text is never released by any address or title, so the script stays stopped.
TEST(WaitRules, EmptyWaitTextsAreNeverReleased) {
  WaitRig rig("pagewait[]\r\nclick[#go]");
  rig.start();
  rig.rules.BrowserAddressChange(kId, QStringLiteral("http://x/"));
  rig.rules.BrowserTitleChange(kId, QStringLiteral("Tytuł"));
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_FALSE(rig.slot().working);
}

// With host.stop set, the tick stops the timer, clears working and sends no probe. Later address
// and title events release nothing.
TEST(WaitRules, StopWorkStopsTheTickAndKeepsWaitsClosed) {
  WaitRig rig("objwait[#a]\r\npagewait[calc]");
  rig.start();
  rig.host.stop = true;
  rig.rules.T_onTimer(kId);
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_FALSE(rig.slot().working);
  EXPECT_EQ(rig.probes(), 0);
  rig.slot().pagewait = "calc";
  rig.rules.BrowserAddressChange(kId, QStringLiteral("http://x/calc"));
  rig.rules.BrowserTitleChange(kId, QStringLiteral("calc"));
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_EQ(rig.slot().pagewait, "calc");
}

// add_slot gives the slot a new timer. The token from the previous run is refused even for the
// same selector, so a token belongs to one run.
TEST(WaitRules, AnswerFromAPreviousRunOfTheSlotIsIgnored) {
  WaitRig rig("objwait[#a]\r\nclick[#go]");
  rig.start();
  rig.rules.T_onTimer(kId);
  const QString token = rig.last_token();
  // A new run fills the slot again with a new timer and the same wait.
  rig.host.add_slot(kSlot, kId, "objwait[#a]\r\nclick[#go]");
  rig.slot().objwait = "#a";
  EXPECT_FALSE(rig.rules.on_probe_answer(kSlot, "obj", token, "jest"));
  EXPECT_EQ(rig.slot().objwait, "#a");
}

// Switching on a timer that is already running keeps its 600000 ms interval, so no tick comes. The
// interval of 0 counts only after the timer is switched off and on again.
TEST(SlotTimer, SwitchingOnARunningTimerDoesNotRestartIt) {
  SlotTimer timer(5);
  int ticks = 0;
  timer.on_timer = [&](int tag) {
    EXPECT_EQ(tag, 5);
    ++ticks;
    timer.set_enabled(false);
  };
  timer.set_interval(600000);
  timer.set_enabled(true);
  timer.set_interval(0);  // applies from the next start only
  timer.set_enabled(true);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.enabled());
  timer.set_enabled(false);
  timer.set_enabled(true);  // started again: now the interval of 0 counts
  EXPECT_TRUE(test_support::wait_until([&] { return ticks == 1; }, 5000));
}

// A negative interval still gives a tick soon, and interval() keeps reporting the value as it was
// set.
TEST(SlotTimer, NegativeIntervalRunsAtTheNextTurn) {
  SlotTimer timer(1);
  int ticks = 0;
  timer.on_timer = [&](int) {
    ++ticks;
    timer.set_enabled(false);
  };
  timer.set_interval(-5);
  timer.set_enabled(true);
  EXPECT_TRUE(test_support::wait_until([&] { return ticks == 1; }, 5000));
  EXPECT_EQ(timer.interval(), -5);
}

// A script's `wait` switches the slot's timer on with the pause as its
// interval, and every tick switches it off again: each pause, one after the
// other, must last at least what the script asked. Only that lower bound is
// checked; how late a tick comes depends on the machine.
TEST(SlotTimer, APauseNeverEndsBeforeItsInterval) {
  // Each tick records the time since the last start, switches off, then restarts the stopwatch and
  // the timer until six pauses have run. The check compares nanoseconds with milliseconds ×
  // 1,000,000.
  constexpr int kPauseMs = 300;
  constexpr int kPauses = 6;
  SlotTimer timer(3);
  QElapsedTimer since_start;
  std::vector<qint64> lasted_ns;
  timer.on_timer = [&](int) {
    lasted_ns.push_back(since_start.nsecsElapsed());
    timer.set_enabled(false);
    if (static_cast<int>(lasted_ns.size()) == kPauses) return;
    since_start.start();
    timer.set_enabled(true);
  };
  timer.set_interval(kPauseMs);
  since_start.start();
  timer.set_enabled(true);
  ASSERT_TRUE(test_support::wait_until([&] { return static_cast<int>(lasted_ns.size()) == kPauses; }, 60000));
  for (qint64 ns : lasted_ns) EXPECT_GE(ns, qint64{kPauseMs} * 1000000) << "a pause ended after " << ns << " ns";
}

}  // namespace
