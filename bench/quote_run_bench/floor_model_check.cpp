// The floor model's own check: small scripts and the floors they must give,
// with round timings so that each case can be added up by hand.
#include <cstdio>

#include "floor_model.h"

namespace quote_run_bench {

namespace {

// `what` names the case in the mismatch message; `floor_ms` is the total the model must return for
// `script` under the round timings.
struct Case {
  const char* what;
  const char* script;
  int speed_factor;
  int premium_delay_ms;
  std::vector<HandOver> hand_overs;
  qint64 floor_ms;
};

// start tick 100, first tick 300, probes 1000, page waits 200, match 100.
FloorTimings round_timings() { return {100, 300, 1000, 200, 100}; }

// Every floor starts with 400, the start tick plus the first tick. With 1000 ms probes, a 5000 ms
// premium needs 5000 / 1000 + 1 = 6 probes plus the tick after them, giving 7000. A 4500 ms
// premium needs 5 probes plus one tick, giving 6000.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"a pause as written", "wait[500]", 0, 0, {}, 400 + 500},
      {"a pause stretched by the speed factor", "wait[1000]", 8, 0, {}, 400 + 4200},
      {"an element already there: two ticks", "objwait[#a]", 0, 0, {}, 400 + 2000},
      {"the premium within one probe", "click[#oblicz]\r\ninnerwait[#s]\r\nskladka_oc[#s]", 0, 400, {}, 400 + 2000},
      {"a slow premium: seen by the probe after the fifth, then the tick after",
       "click[#oblicz]\r\ninnerwait[#s]\r\nskladka_oc[#s]", 0, 5000, {}, 400 + 7000},
      {"a premium between two probes", "click[#oblicz]\r\ninnerwait[#s]\r\nskladka_oc[#s]", 0, 4500, {},
       400 + 6000},
      {"the premium by element id", "click[#oblicz]\r\nidinnerwait[s]\r\nskladka_oc[#s]", 0, 1500, {}, 400 + 3000},
      {"a wait on another element ignores the premium delay", "innerwait[#x]\r\nskladka_oc[#s]", 0, 5000, {}, 400 + 2000},
      {"the premium read after a later wait", "innerwait[#s]\r\nwait[100]\r\nskladka_oc[#s]", 0, 5000, {},
       400 + 2000 + 100},
      {"an address wait goes on at the next page-wait tick", "pagewait[kalkulator]", 0, 0, {}, 400 + 200},
      {"a title wait may be met already", "titlewait[Kalkulator]", 0, 0, {}, 400},
      {"the matcher's reads, then a tick of the last interval", "objwait[#k]\r\nset_auto\r\nwait[300]", 0, 0,
       {{{500, 500}, {}}}, 400 + 2000 + 1000 + 1000 + 300},
      {"a hand-over before any wait: the first interval", "set_auto", 0, 0, {{{500}, {}}}, 400 + 500 + 300},
      {"a matcher that lets the script go on early",
       "objwait[#k]\r\nset_auto\r\ninnerwait[#v]\r\nwait[300]",
       0,
       0,
       {{{1000, 1000}, {1000, 1000, 1000}}},
       // released at 4400, done at 7400; the wait begins at 5400, its second
       // probe is due at the very moment, so the third finds it
       400 + 2000 + 2000 + 1000 + 4000 + 300},
      {"a hand-over without recorded reads", "set_auto\r\nwait[100]", 0, 0, {}, 400 + 300 + 100},
      {"format_daty goes on with what follows its bracket", "format_daty[dd.mm.yyyy]wait[100]", 0, 0, {}, 400 + 100},
      {"comments, other cases and unknown lines cost nothing; waiting[ is a wait",
       "; wait[5000]\r\nWait[100]\r\nwaiting[200]", 0, 0, {}, 400 + 200},
      {"leading spaces of a line are dropped", "wait[100]\r\n   wait[100]", 0, 0, {}, 400 + 200},
      {"a line ends only at CR LF", "wait[100]\nwait[100]", 0, 0, {}, 400 + 100},
      {"exit ends the script", "wait[100]\r\nexit\r\nwait[5000]", 0, 0, {}, 400 + 100},
      {"entertextenter pauses between its keys", "entertextenter[%nazwisko]", 0, 0, {}, 400 + 200},
      {"a list that match asked for", "match[%marka,#marka]\r\n2_match[%marka]", 0, 0, {}, 400 + 100},
  };
  // The table is built once on first call and shared by later calls.
  return table;
}

}  // namespace

// Each case gets fresh inputs with only the round timings and its own fields set.
bool floor_model_self_check() {
  bool ok = true;
  for (const Case& c : cases()) {
    FloorInputs in;
    in.timings = round_timings();
    in.speed_factor = c.speed_factor;
    in.premium_delay_ms = c.premium_delay_ms;
    in.hand_overs = c.hand_overs;
    const qint64 got = script_floor_ms(QString::fromUtf8(c.script), in);
    if (got != c.floor_ms) {
      std::fprintf(stderr, "floor model: %s: %lld ms, expected %lld ms\n", c.what, static_cast<long long>(got),
                   static_cast<long long>(c.floor_ms));
      // The loop goes on after a mismatch, so one run reports every failing case.
      ok = false;
    }
  }
  return ok;
}

}  // namespace quote_run_bench
