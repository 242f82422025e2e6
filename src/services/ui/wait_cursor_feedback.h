#pragma once
#include <QString>
#include <functional>

#include "services/call_feedback.h"

namespace services {

// The hourglass over the whole program while a call runs, and the failure as
// a notice through `show_notice` (the main window's toast).
class WaitCursorFeedback : public CallFeedback {
 public:
  explicit WaitCursorFeedback(std::function<void(const QString&)> show_notice);

  void set_busy(bool busy) override;
  void show_failure(const QString& text) override;

 private:
  std::function<void(const QString&)> show_notice_;
};

}  // namespace services
