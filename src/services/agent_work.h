#pragma once
#include <QString>

namespace services {

// Whether the agent has begun working in this run of the window: typed or
// clicked in it, opened a dialog, started a run, or the quote changed. Late
// results that would end the program look here first. It only ever goes
// from "not yet" to "begun"; the first reason is kept for the log.
class AgentWork {
 public:
  void begin(const QString& reason) {
    if (begun_) return;
    begun_ = true;
    reason_ = reason;
  }
  bool begun() const { return begun_; }
  // What showed first that the agent was at work; empty until then.
  const QString& reason() const { return reason_; }

 private:
  bool begun_ = false;
  QString reason_;
};

}  // namespace services
