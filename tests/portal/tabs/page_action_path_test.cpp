// The ordered path of one tab over a fake page: the page answers only when
// the test says so and time passes only when the test moves it, so every
// case shows what may go out while the page has not yet answered.
#include "portal/tabs/page_action_path.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/event_loop_wait.h"

namespace {

using portal::PageActionPath;
using portal::PageChannel;
using portal::PageInputState;

KeyStroke key(QChar c) { return KeyStroke{KeyStroke::Kind::Character, c.unicode(), QString(c)}; }

// A page that records what reached it and keeps every answer until the test
// gives it.
struct FakePage : PageChannel {
  QStringList log;
  std::vector<std::function<void()>> code_done;
  std::vector<std::function<void(const PageInputState&)>> readings;
  std::vector<std::function<void()>> focus_done;
  PageInputState state{true, false, QStringLiteral("doc1"), 0, true};
  bool ready = true;

  bool ready_for_input() const override { return ready; }
  void run_code(const QString& code, std::function<void()> done) override {
    log << QStringLiteral("code ") + code;
    code_done.push_back(std::move(done));
  }
  void read_input_state(std::function<void(const PageInputState&)> done) override {
    log << QStringLiteral("read");
    readings.push_back(std::move(done));
  }
  void give_focus(std::function<void()> done) override {
    log << QStringLiteral("focus");
    focus_done.push_back(std::move(done));
  }
  void send_key(const KeyStroke& stroke) override { log << QStringLiteral("key ") + stroke.text; }
  void send_click(QPoint at) override { log << QStringLiteral("click %1,%2").arg(at.x()).arg(at.y()); }
  void send_probe() override { log << QStringLiteral("probe"); }

  // The page answers the oldest code run / reading / focus request.
  void finish_code() {
    auto done = std::move(code_done.front());
    code_done.erase(code_done.begin());
    done();
  }
  void answer_reading() {
    auto done = std::move(readings.front());
    readings.erase(readings.begin());
    done(state);
  }
  void finish_focus() {
    auto done = std::move(focus_done.front());
    focus_done.erase(focus_done.begin());
    done();
  }
};

// The path over the fake page, with a clock that moves only when told.
struct PathRig {
  PathRig() {
    auto channel = std::make_unique<FakePage>();
    page = channel.get();
    path = std::make_unique<PageActionPath>(std::move(channel));
    path->after = [this](int ms, std::function<void()> fn) { timers.push_back({now + ms, std::move(fn)}); };
  }
  // Runs every timer due within `ms` from now, in time order.
  void pass(int ms) {
    const int until = now + ms;
    for (;;) {
      auto next = timers.end();
      for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->first <= until && (next == timers.end() || it->first < next->first)) next = it;
      if (next == timers.end()) break;
      now = next->first;
      auto fn = std::move(next->second);
      timers.erase(next);
      fn();
    }
    now = until;
  }
  QStringList take_log() {
    QStringList l = page->log;
    page->log.clear();
    return l;
  }

  FakePage* page = nullptr;
  std::unique_ptr<PageActionPath> path;
  int now = 0;
  std::vector<std::pair<int, std::function<void()>>> timers;
};

TEST(PageActionPath, KeysWaitForThePageCodeBeforeThemAndForTheFocus) {
  PathRig rig;
  rig.path->run_code("focus()");
  rig.path->run_code("more()");
  rig.path->send_key(key('a'));
  // Page code goes out at once; the key waits for both to have run.
  EXPECT_EQ(rig.take_log(), (QStringList{"code focus()", "code more()"}));
  rig.page->finish_code();
  EXPECT_TRUE(rig.take_log().isEmpty());
  rig.page->finish_code();
  // Then the page is asked whether it has the focus: it has not.
  EXPECT_EQ(rig.take_log(), QStringList{"read"});
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), QStringList{"focus"});
  rig.page->state.focused = true;
  rig.page->finish_focus();
  EXPECT_EQ(rig.take_log(), QStringList{"read"});
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), QStringList{"key a"});
}

// A new document drops input until it has drawn its first content: keys and
// clicks wait until a probe has reached the page, the probe going out again
// at every reading until then.
TEST(PageActionPath, InputWaitsUntilThePageTakesAProbe) {
  struct Case {
    bool keys;
    QString sent;
  };
  for (const Case& c : {Case{true, "key a"}, Case{false, "click 1,2"}}) {
    SCOPED_TRACE(c.sent.toStdString());
    PathRig rig;
    rig.page->state.focused = true;
    rig.page->state.takes_input = false;
    if (c.keys)
      rig.path->send_key(key('a'));
    else
      rig.path->send_click(QPoint(1, 2));
    rig.page->answer_reading();
    EXPECT_EQ(rig.take_log(), (QStringList{"read", "probe"}));
    rig.pass(rig.path->bounds.poll_ms);
    rig.page->answer_reading();
    EXPECT_EQ(rig.take_log(), (QStringList{"read", "probe"}));
    rig.pass(rig.path->bounds.poll_ms);
    rig.page->state.takes_input = true;
    rig.page->answer_reading();
    EXPECT_EQ(rig.take_log(), (QStringList{"read", c.sent}));
  }
}

TEST(PageActionPath, ADocumentThatTakesNoProbeGetsItsInputAfterTheBoundAndNoMoreProbes) {
  PathRig rig;
  rig.page->state.focused = true;
  rig.page->state.takes_input = false;
  rig.path->send_key(key('a'));
  const int readings = rig.path->bounds.probe_ms / rig.path->bounds.poll_ms + 2;
  for (int i = 0; i < readings && !rig.page->readings.empty(); ++i) {
    rig.page->answer_reading();
    rig.pass(rig.path->bounds.poll_ms);
  }
  QStringList log = rig.take_log();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(log.last(), "key a");
  EXPECT_GE(rig.now, rig.path->bounds.probe_ms);
  // The same document later: its input goes out at once.
  rig.path->run_code("next()");
  rig.page->state.received = 1;
  rig.page->answer_reading();
  rig.path->send_key(key('b'));
  rig.page->finish_code();
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), (QStringList{"read", "code next()", "read", "key b"}));
  // A new document is probed anew.
  rig.path->run_code("again()");
  rig.page->state = PageInputState{true, true, QStringLiteral("doc2"), 0, false};
  rig.path->send_key(key('c'));
  rig.page->answer_reading();
  rig.page->finish_code();
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), (QStringList{"read", "code again()", "read", "probe"}));
}

TEST(PageActionPath, PageCodeAfterKeysWaitsUntilThePageHasReceivedThem) {
  PathRig rig;
  rig.page->state.focused = true;
  rig.path->send_key(key('a'));
  rig.path->send_key(key('b'));
  rig.path->run_code("read()");
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), (QStringList{"read", "key a", "key b", "read"}));
  // The page has counted one key so far: the code waits and asks again.
  rig.page->state.received = 1;
  rig.page->answer_reading();
  rig.pass(rig.path->bounds.poll_ms);
  EXPECT_EQ(rig.take_log(), QStringList{"read"});
  rig.page->state.received = 2;
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), QStringList{"code read()"});
}

TEST(PageActionPath, ANewDocumentEndsTheWaitForTheKeys) {
  PathRig rig;
  rig.page->state.focused = true;
  rig.path->send_key(key('#'));
  rig.path->run_code("next()");
  rig.page->answer_reading();
  rig.take_log();
  // The key sent a form: the page that counts now is another one.
  rig.page->state = PageInputState{true, true, QStringLiteral("doc2"), 0, true};
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), QStringList{"code next()"});
}

TEST(PageActionPath, APageThatNeverAnswersSlowsThePathButNeverStopsIt) {
  PathRig rig;
  rig.path->run_code("lost()");
  rig.path->send_key(key('x'));
  rig.path->run_code("after()");
  EXPECT_EQ(rig.take_log(), QStringList{"code lost()"});
  // No answer to the code, none to the readings, the focus or the keys.
  rig.pass(60000);
  const QStringList log = rig.take_log();
  EXPECT_TRUE(log.contains("key x"));
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(log.last(), "code after()");
  EXPECT_LT(log.indexOf("key x"), log.indexOf("code after()"));
  EXPECT_TRUE(rig.path->idle());
}

TEST(PageActionPath, AClickGoesOutAfterThePageCodeWithoutTakingTheFocus) {
  PathRig rig;
  rig.path->run_code("show()");
  rig.path->send_click(QPoint(10, 20));
  rig.path->run_code("after()");
  rig.page->finish_code();
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), (QStringList{"code show()", "read", "click 10,20", "read"}));
  rig.page->state.received = 1;
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), QStringList{"code after()"});
}

TEST(PageActionPath, APauseCountsFromTheKeysBeforeItAndKeysAfterItNeedNoNewCheck) {
  PathRig rig;
  rig.page->state.focused = true;
  int resumed = 0;
  rig.path->run_code("focus()");
  rig.path->send_key(key('\r'));
  rig.path->pause(100, [&] {
    ++resumed;
    rig.path->send_key(key('1'));
  });
  rig.pass(500);  // the Enter has not gone out yet: the pause has not begun
  EXPECT_EQ(resumed, 0);
  rig.page->finish_code();
  rig.page->answer_reading();
  EXPECT_EQ(rig.take_log(), (QStringList{"code focus()", "read", "key \r"}));
  rig.pass(99);
  EXPECT_EQ(resumed, 0);
  rig.pass(1);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(rig.take_log(), QStringList{"key 1"});
}

TEST(PageActionPath, KeysForAViewThatCannotTakeThemYetGoNowhere) {
  PathRig rig;
  rig.page->ready = false;
  rig.path->send_key(key('a'));
  rig.path->run_code("next()");
  EXPECT_EQ(rig.take_log(), QStringList{"code next()"});
}

TEST(PageActionPath, ClosingDropsWhatIsQueuedButPausesStillEnd) {
  PathRig rig;
  int resumed = 0;
  rig.path->run_code("a()");
  rig.path->send_key(key('a'));
  rig.path->pause(100, [&] { ++resumed; });
  rig.path->close();
  rig.page->finish_code();  // a late answer of the page changes nothing
  EXPECT_FALSE(rig.path->pause(100, [&] { ++resumed; }));
  rig.path->run_code("b()");
  EXPECT_EQ(rig.take_log(), QStringList{"code a()"});
  ASSERT_TRUE(test_support::wait_until([&] { return resumed == 1; }, 5000));
}

TEST(PageActionPath, DeletingThePathDuringAPauseStillEndsIt) {
  PathRig rig;
  int resumed = 0;
  rig.path->pause(100, [&] { ++resumed; });
  rig.path.reset();
  ASSERT_TRUE(test_support::wait_until([&] { return resumed == 1; }, 5000));
}

// On the real clock: a pause of the path (a pause between a script's keys)
// lasts at least what was asked, each time. Only that lower bound is checked.
TEST(PageActionPath, APauseNeverEndsBeforeItsTime) {
  constexpr int kPauseMs = 300;
  constexpr int kPauses = 4;
  auto channel = std::make_unique<FakePage>();
  PageActionPath path(std::move(channel));
  QElapsedTimer since_start;
  std::vector<qint64> lasted_ns;
  std::function<void()> next = [&] {
    lasted_ns.push_back(since_start.nsecsElapsed());
    if (static_cast<int>(lasted_ns.size()) == kPauses) return;
    since_start.start();
    path.pause(kPauseMs, next);
  };
  since_start.start();
  path.pause(kPauseMs, next);
  ASSERT_TRUE(test_support::wait_until([&] { return static_cast<int>(lasted_ns.size()) == kPauses; }, 60000));
  for (qint64 ns : lasted_ns) EXPECT_GE(ns, qint64{kPauseMs} * 1000000) << "a pause ended after " << ns << " ns";
}

}  // namespace
