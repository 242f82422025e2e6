/*
 * Strips the inspect-element and view-source actions from the view's standard context menu before
 * showing it.
 */
#include "portal/tabs/portal_view.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace portal {

void PortalView::remove_developer_actions(QMenu* menu, QWebEnginePage* page) {
  if (!menu || !page) return;
  for (QWebEnginePage::WebAction action : {QWebEnginePage::InspectElement, QWebEnginePage::ViewSource}) {
    if (QAction* a = page->action(action)) menu->removeAction(a);
  }
}

void PortalView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  remove_developer_actions(menu, page());
  // popup() returns at once without waiting, so WA_DeleteOnClose frees the menu when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace portal
