#include "portal/tabs/all_visible_stack.h"

namespace portal {

namespace {

// Every page covers the whole stack, so only the top one can be seen. Saying
// that a page paints all of its area lets the window skip the pages under it
// when it repaints; otherwise every new frame of any browser copies all the
// pages' images, one over the other, on the interface thread, which Chromium
// shares, and with many tabs that delays the pages' own loads.
void cover_whole_area(QWidget* page) { page->setAttribute(Qt::WA_OpaquePaintEvent); }

}  // namespace

AllVisibleStack::AllVisibleStack(QWidget* parent) : QWidget(parent) {}

void AllVisibleStack::add_page(QWidget* page) {
  if (!page) return;
  cover_whole_area(page);
  page->setParent(this);
  page->setGeometry(rect());
  page->show();
  pages_.append(page);
}

void AllVisibleStack::add_waiting_page(QWidget* page) {
  if (!page) return;
  cover_whole_area(page);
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
