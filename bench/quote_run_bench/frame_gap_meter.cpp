#include "frame_gap_meter.h"

#include <algorithm>

namespace quote_run_bench {

FrameGapMeter::FrameGapMeter(std::function<bool()> all_tabs_open) : all_tabs_open_(std::move(all_tabs_open)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kFrameMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void FrameGapMeter::start() {
  last_tick_ms_ = 0;
  longest_until_open_ms_ = longest_ms_ = 0;
  tabs_open_at_ms_ = -1;
  clock_.start();
  timer_.start();
}

void FrameGapMeter::stop() {
  tick();
  timer_.stop();
}

void FrameGapMeter::tick() {
  const qint64 now = clock_.elapsed();
  const qint64 gap = now - last_tick_ms_;
  last_tick_ms_ = now;
  longest_ms_ = std::max(longest_ms_, gap);
  if (tabs_open_at_ms_ >= 0) return;
  // The gap that ends at the tick which first sees every tab open still
  // belongs to the opening.
  longest_until_open_ms_ = std::max(longest_until_open_ms_, gap);
  if (all_tabs_open_ && all_tabs_open_()) tabs_open_at_ms_ = now;
}

}  // namespace quote_run_bench
