#include "portal/slots/slot_timer.h"

SlotTimer::SlotTimer(int tag, QObject* parent) : QObject(parent), tag_(tag) {
  // A script's pauses run on this timer: a coarse one may end them up to 5 %
  // early, and a portal given less time than the script asks may not be ready.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (on_timer) on_timer(tag_);
  });
}

void SlotTimer::start_now() { timer_.start(interval_ > 0 ? interval_ : 0); }

void SlotTimer::set_enabled(bool on) {
  if (!on) {
    timer_.stop();
    return;
  }
  if (!timer_.isActive()) start_now();
}

void SlotTimer::set_interval(int ms) {
  // A running timer keeps its current period; the new one applies when it is next started.
  interval_ = ms;
}
