#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace quote_run_bench {

// Whether the window stays responsive: a 16 ms timer on the interface thread
// (one frame at 60 Hz) notes the longest gap between two of its ticks, from
// start() until `all_tabs_open` first holds, and over the whole time until
// stop(). A gap well above 16 ms is time the event loop could not turn: the
// window was frozen that long.
class FrameGapMeter {
 public:
  static constexpr int kFrameMs = 16;

  explicit FrameGapMeter(std::function<bool()> all_tabs_open);

  void start();
  void stop();

  qint64 longest_until_tabs_open_ms() const { return longest_until_open_ms_; }
  qint64 longest_ms() const { return longest_ms_; }
  // When `all_tabs_open` first held, ms after start(); -1 if it never did.
  qint64 tabs_open_at_ms() const { return tabs_open_at_ms_; }

 private:
  void tick();

  std::function<bool()> all_tabs_open_;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_tick_ms_ = 0;
  qint64 longest_until_open_ms_ = 0;
  qint64 longest_ms_ = 0;
  qint64 tabs_open_at_ms_ = -1;
};

}  // namespace quote_run_bench
