#include "matching/ui/tab_host_page_port.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWebEngineView>

#include "portal/tabs/browser_tab_host.h"

namespace matching {

bool TabHostPagePort::has_browser(int id) const { return tabs_.SearchChromium_id(id) != nullptr; }

void TabHostPagePort::focus_browser(int id) {
  QWebEngineView* view = tabs_.SearchChromium_id(id);
  // The widget that renders the page; it exists once the first page started loading.
  QWidget* target = view ? view->focusProxy() : nullptr;
  if (target == nullptr) return;
  // A focus event, not a focus change: the tab may lie under another one, and
  // the page only needs to believe it has the focus.
  QFocusEvent focus_in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(target, &focus_in);
}

void TabHostPagePort::run_code(int id, const QString& code) { tabs_.run_page_script(id, code); }

}  // namespace matching
