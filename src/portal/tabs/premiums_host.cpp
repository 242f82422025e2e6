/*
 * Adapts the results view to the program: premium rows go to the insurer table `ttu_`, tab icons,
 * browser lookups and page scripts go to the tab host, and the wait cursor is Qt's override
 * cursor, tracked by `our_cursor_`.
 */
#include "portal/tabs/premiums_host.h"

#include <QCursor>
#include <QGuiApplication>

#include "portal/tabs/browser_tab_host.h"

namespace portal {

// Pops the hourglass only if this view pushed it, so a view destroyed mid-run leaves none behind.
TabHostResultsView::~TabHostResultsView() { set_wait_cursor(false); }

bool TabHostResultsView::write_result(int id, double oc, const QString& pojazd) {
  return write_premium_row(ttu_, id, oc, pojazd);
}

void TabHostResultsView::clear_tab_icon(int id) { tabs_.set_tab_in_progress(id, false); }

bool TabHostResultsView::has_browser(int id) const { return tabs_.SearchChromium_id(id) != nullptr; }

void TabHostResultsView::run_page_script(int id, const QString& code) { tabs_.run_page_script(id, code); }

void TabHostResultsView::set_wait_cursor(bool on) {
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
