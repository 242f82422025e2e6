#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

// The timer of a run slot, with the behaviour the scripts were written
// against: switching on a timer that already runs does not restart it; a new
// interval applies from the next start; an interval of 0 or less fires at
// the next turn of the event loop. A tick never comes before its interval
// has passed.
class SlotTimer : public QObject {
  Q_OBJECT
 public:
  explicit SlotTimer(int tag, QObject* parent = nullptr);

  int tag() const { return tag_; }
  bool enabled() const { return timer_.isActive(); }
  int interval() const { return interval_; }

  void set_enabled(bool on);
  void set_interval(int ms);

  // Called on every tick with the timer's tag (the insurer id).
  std::function<void(int tag)> on_timer;

 private:
  void start_now();

  QTimer timer_;
  int tag_;
  int interval_ = 300;
};
