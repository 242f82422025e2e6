/*
 * Backs PollTimer with a QTimer whose first period is one second.
 */
#include "scanning/poll_timer.h"

namespace scanning {

QtPollTimer::QtPollTimer(QObject* parent) : PollTimer(parent) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &PollTimer::tick);
}

void QtPollTimer::set_enabled(bool on) {
  if (!on) {
    timer_.stop();
    return;
  }
  // QTimer::start would restart a running timer's period.
  if (!timer_.isActive()) timer_.start();
}

}  // namespace scanning
