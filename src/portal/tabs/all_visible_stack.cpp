#include "portal/tabs/all_visible_stack.h"

namespace portal {

AllVisibleStack::AllVisibleStack(QWidget* parent) : QWidget(parent) {}

void AllVisibleStack::add_page(QWidget* page) {
  if (!page) return;
  page->setParent(this);
  page->setGeometry(rect());
  page->show();
  pages_.append(page);
}

void AllVisibleStack::add_waiting_page(QWidget* page) {
  if (!page) return;
  page->setParent(this);
  page->setGeometry(rect());
  page->show();
  waiting_.append(page);
}

void AllVisibleStack::join_page(QWidget* page) {
  if (!page || !waiting_.contains(page)) return;
  waiting_.removeAll(page);
  page->setGeometry(rect());
  pages_.append(page);
}

void AllVisibleStack::remove_page(QWidget* page) {
  pages_.removeAll(page);
  waiting_.removeAll(page);
}

void AllVisibleStack::raise_page(QWidget* page) {
  if (page && pages_.contains(page)) page->raise();
}

void AllVisibleStack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const QPointer<QWidget>& page : pages_) {
    if (page) page->setGeometry(rect());
  }
}

}  // namespace portal
