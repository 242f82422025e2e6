#pragma once
#include <QString>

namespace services {

// What the agent sees of a call to the application server: the hourglass
// while it runs and a notice when it fails. The window layer shows them (the
// busy cursor and the toast); the logic stays free of widgets.
class CallFeedback {
 public:
  virtual ~CallFeedback() = default;
  // True when a call starts, false when it has ended, whatever the outcome.
  virtual void set_busy(bool busy) = 0;
  // A notice with an empty caption.
  virtual void show_failure(const QString& text) = 0;
};

// Holds the busy state for one scope, so that it ends on every path.
class BusyScope {
 public:
  explicit BusyScope(CallFeedback& feedback) : feedback_(feedback) { feedback_.set_busy(true); }
  ~BusyScope() { feedback_.set_busy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CallFeedback& feedback_;
};

}  // namespace services
