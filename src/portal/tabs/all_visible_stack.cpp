#include "portal/tabs/all_visible_stack.h"

#include <QEvent>
#include <QPainter>

namespace portal {

namespace {

// Every page covers the whole stack, so only the top one can be seen. Saying
// that a page paints all of its area lets the window skip the pages under it
// when it repaints; otherwise every new frame of any browser copies all the
// pages' images, one over the other, on the interface thread, which Chromium
// shares, and with many tabs that delays the pages' own loads.
void cover_whole_area(QWidget* page) { page->setAttribute(Qt::WA_OpaquePaintEvent); }

// Paints the page's window colour before the page paints itself.
class BackgroundFill : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (auto* page = qobject_cast<QWidget*>(watched)) {
        QPainter painter(page);
        painter.fillRect(page->rect(), page->palette().window());
      }
    }
    return false;
  }
};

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

void AllVisibleStack::add_filled_page(QWidget* page) {
  if (!page) return;
  page->installEventFilter(new BackgroundFill(page));
  add_page(page);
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
