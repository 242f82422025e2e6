/*
 * Shows the program-wide wait cursor while a call runs and passes a failure's text to the notice
 * callback, when one was given.
 */
#include "services/ui/wait_cursor_feedback.h"

#include <QApplication>

namespace services {

WaitCursorFeedback::WaitCursorFeedback(std::function<void(const QString&)> show_notice)
    : show_notice_(std::move(show_notice)) {}

void WaitCursorFeedback::set_busy(bool busy) {
  // Qt stacks override cursors, so each busy true needs exactly one later false.
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void WaitCursorFeedback::show_failure(const QString& text) {
  if (show_notice_) show_notice_(text);
}

}  // namespace services
