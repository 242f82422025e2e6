/*
 * Both the document and the browser answer every resource request with an empty QVariant, so
 * nothing the HTML names is ever loaded.
 */
#include "services/ui/change_list_view.h"

namespace services {

QVariant ChangeListDocument::loadResource(int, const QUrl&) { return {}; }

ChangeListView::ChangeListView(QWidget* parent) : QTextBrowser(parent) {
  setDocument(new ChangeListDocument(this));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setTextInteractionFlags(Qt::NoTextInteraction);
}

QVariant ChangeListView::loadResource(int, const QUrl&) { return {}; }

}  // namespace services
