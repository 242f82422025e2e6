/*
 * Feeds quote results into the insurer table as premium rows and keeps track of the busy cursor.
 */
#include "app/qt_results_view.h"

#include <QCursor>
#include <QGuiApplication>

namespace portal {

// Takes off an hourglass this view still holds, so destroying it mid-run never leaves the cursor
// busy.
QtResultsView::~QtResultsView() { set_wait_cursor(false); }

bool QtResultsView::write_result(int id, double oc, const QString& pojazd) {
  return write_premium_row(ttu_, id, oc, pojazd);
}

void QtResultsView::set_wait_cursor(bool on) {
  if (on) {
    if (our_cursor_ || QGuiApplication::overrideCursor() != nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    our_cursor_ = true;
  } else if (our_cursor_) {
    QGuiApplication::restoreOverrideCursor();
    our_cursor_ = false;
  }
}

}  // namespace portal
