#include "services/ui/change_list_view.h"

namespace services {

ChangeListView::ChangeListView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setTextInteractionFlags(Qt::NoTextInteraction);
}

QVariant ChangeListView::loadResource(int, const QUrl&) { return {}; }

}  // namespace services
