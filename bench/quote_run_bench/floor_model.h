#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// The floor of one insurer's script: the time from the start button to the
// end of the script that the program's own timing rules and the portal's own
// delays impose, with every page load, every piece of page code and every
// bridge message taken as instant. No run can be faster; the benchmark
// compares its wall time with it. The floor of N tabs is the slowest tab's,
// as the tabs run side by side.
//
// The script is walked line by line, each line recognised by the runner's
// own keyword table, with a clock t and the slot timer's current interval:
//
//  - start: the start timer's one tick, then the slot timer's first tick
//    after the portal's first load (its first interval);
//  - `wait[ms]`: the pause stretched by the speed factor as the runner does;
//  - element waits (`objwait`, `idobjwait`, `innerwait`, `idinnerwait`): the
//    timer probes every probe interval and the script goes on at the tick
//    after the first probe that finds the element, so at least two ticks. An
//    element is there at once, except the one a premium command reads right
//    after the wait (there before the next wait): it shows the portal's
//    premium delay after the click before it; and the first element wait
//    after a hand-over whose matcher let the script go on early: its element
//    comes when the matcher's last read is done. A late element is seen by
//    the first probe strictly after it comes (the page's delay starts when
//    the program's click has reached it);
//  - `pagewait`, `urlwait`, `titlewait2`, `titlewait3`: the address or title
//    changes at once; the script goes on at the next tick of the page-wait
//    interval. A `titlewait` may be satisfied already and costs nothing;
//  - `set_auto`: the matcher's reads one after the other, each its own read
//    delay, until it lets the script go on; the script goes on at the next
//    tick of the interval the timer last had;
//  - `match`: the list comes at once; the next tick of the match interval;
//  - `entertextenter`: the pauses between its keys;
//  - `exit` ends the script; every other line costs nothing.
namespace quote_run_bench {

// The program's timing rules.
struct FloorTimings {
  int start_tick_ms = 0;      // the start button's timer, one tick when no script runs
  int first_tick_ms = 0;      // the slot timer's interval until a wait sets one
  int probe_interval_ms = 0;  // element waits
  int page_wait_ms = 0;       // address and title waits
  int match_ms = 0;           // a list that `match` asked for

  // Read from the program's own headers.
  static FloorTimings program();
};

// One `set_auto`: the read delays of the matcher's list requests, in order,
// split where the matcher let the script go on (a matcher that ends by
// choosing the vehicle does so after its last read).
struct HandOver {
  std::vector<int> reads_before_release_ms;
  std::vector<int> reads_after_release_ms;
};

struct FloorInputs {
  FloorTimings timings;
  int speed_factor = 0;
  // The portal: from the click before a premium wait to the premium on the page.
  int premium_delay_ms = 0;
  // One per `set_auto` of the script, in order; a missing one reads nothing.
  std::vector<HandOver> hand_overs;
};

// The floor of `script` (lines separated by CR LF, as stored), in ms.
qint64 script_floor_ms(const QString& script, const FloorInputs& inputs);

// Checks the model against a table of small scripts; prints each mismatch
// to stderr. True when all agree.
bool floor_model_self_check();

}  // namespace quote_run_bench
