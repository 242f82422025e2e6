#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/monotonic_clock.h"
#include "portal/script/key_plan.h"
#include "portal/script/script_commands.h"

class RunnerHost;
struct aa_rec;
namespace portal {
class InsurerTabs;
}
class SlotTimer;

// Runs the page-action scripts of a quote run, one slot at a time.
//
// `make_step(id)` runs the remaining script of insurer `id`'s slot line by
// line, all in one call, up to the first line that waits; each line goes to
// the first command of the table in script_commands.h whose keyword begins
// it. The rest is kept in the slot's `s` and the slot timer (or the page, the
// bridge, the matcher) lets the script go on with the next call. At the end of
// the script the premiums are inserted. All state lives in the slot; the only
// thing kept here is the pause of an `entertextenter` that is still running,
// so that its keys and the lines after it continue from the event loop.
class ScriptRunner {
 public:
  ScriptRunner(RunnerHost& host, portal::InsurerTabs& tabs);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // The slot timer's handler calls this (after stopping the timer); an id
  // without a slot does nothing. A call for a slot whose `entertextenter` is
  // in its pause does nothing either: that call's lines are still running.
  void make_step(int id);

  // The end of a script waits for the answers of the premium readings it
  // sent: the page answers on its own time, and on a busy machine that can
  // be seconds after the script's last pause. The end is held until every
  // reading of the slot is answered, its tab is gone (a closed page answers
  // nothing), or this long after the end was reached (tests shorten it; 0 or
  // less: no wait); an answer after that is written when it comes.
  static constexpr int kPremiumWaitMs = 10000;
  int premium_wait_ms = kPremiumWaitMs;
  // The clock that bound is measured on, in milliseconds.
  std::function<qint64()> now_ms = platform::monotonic_ms;
  // A premium reading of slot `n` was answered: a held end goes on at the
  // next turn once every reading is in.
  void premium_answered(int n);
  // Insurer `id`'s tab is gone: what its page was asked can no longer be
  // answered, so a held end goes on at the next turn without it.
  void tab_closed(int id);

  // True while insurer `id`'s script is inside the pause of `entertextenter`.
  bool in_pause(int id) const;

  // The pause of `wait[ms]` with the slot's speed factor:
  // ms + ms x factor x 0.4, rounded to the nearest millisecond.
  static int wait_interval(int ms, int factor);
  // The built-in second script run once for "Warta" when no premium came.
  static QString warta_second_script();

 private:
  struct Call;
  class CallKeys;
  struct Pause {
    std::uint64_t token = 0;
    std::weak_ptr<SlotTimer> timer;  // the slot's timer when the pause began: its run
    bool had_timer = false;
  };
  using Then = script_commands::Then;

  void run_lines(Call call);
  Then run_line(Call& call, const QString& text);
  void end_of_script(const Call& call);
  // True when slot `n`'s end waits for premium answers (its timer set to
  // wake it); false when the end goes on now.
  bool hold_end(int n);
  // A held end of `slot` goes on at the next turn of its timer.
  static void wake_held_end(aa_rec& slot);
  // Sends the plan's keys from step `from`; at a pause, registers the
  // continuation and returns false.
  bool play(Call& call, const InputPlan& plan, std::size_t from);
  void resume(Call call, const InputPlan& plan, std::size_t from, std::uint64_t token);
  bool pause_belongs_to_current_run(const Pause& pause, int id) const;

  RunnerHost& host_;
  portal::InsurerTabs& tabs_;
  std::map<int, Pause> pauses_;
  std::uint64_t next_token_ = 0;
  std::shared_ptr<int> alive_;
};
