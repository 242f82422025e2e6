#pragma once
#include "scanning/poll_timer.h"

namespace test_support {

// A polling timer on a clock the test moves: advance() fires every tick that
// falls due, in order, with the real timer's rules (a new interval set while
// running starts a fresh period at once; switching on a running timer
// changes nothing). No waiting, no sleeping.
class ManualPollTimer : public scanning::PollTimer {
 public:
  bool enabled() const override { return enabled_; }
  void set_enabled(bool on) override {
    if (on && !enabled_) due_ = now_ + interval_;
    enabled_ = on;
  }
  int interval() const override { return interval_; }
  void set_interval(int ms) override {
    interval_ = ms;
    if (enabled_) due_ = now_ + interval_;
  }

  // Moves the clock on by `ms`, firing the ticks on the way.
  void advance(long long ms) {
    const long long until = now_ + ms;
    while (enabled_ && due_ <= until) {
      now_ = due_;
      due_ = now_ + (interval_ > 0 ? interval_ : 1);
      emit tick();
    }
    now_ = until;
  }
  long long now() const { return now_; }
  // When the next tick falls due (meaningful while enabled).
  long long due() const { return due_; }

 private:
  bool enabled_ = false;
  int interval_ = 1000;
  long long now_ = 0;
  long long due_ = 0;
};

}  // namespace test_support
