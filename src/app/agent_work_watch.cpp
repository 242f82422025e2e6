/*
 * Reports the first sign that the agent is working, then stops looking. At construction it copies
 * the quote table, observes it and filters every application event. A spontaneous press, a modal
 * window being shown, or a table change that leaves it different from the copy each call begin,
 * which passes the reason to work_ and removes both the filter and the observer.
 */
#include "app/agent_work_watch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Open state, columns and row count are compared first. Equal columns mean the cell loop can use
// a's column count for both tables.
bool same_contents(const memtable::MemTable& a, const memtable::MemTable& b) {
  if (a.is_open() != b.is_open() || a.columns() != b.columns() || a.row_count() != b.row_count()) return false;
  for (int row = 0; row < a.row_count(); ++row)
    for (int column = 0; column < a.column_count(); ++column)
      if (a.cell(row, column) != b.cell(row, column)) return false;
  return true;
}

}  // namespace

AgentWorkWatch::AgentWorkWatch(memtable::MemTable& quote, QObject* parent)
    : QObject(parent), quote_(&quote), quote_at_start_(quote) {
  quote_->add_observer(this);
  qApp->installEventFilter(this);
}

AgentWorkWatch::~AgentWorkWatch() { stop_watching(); }

void AgentWorkWatch::begin(const QString& reason) {
  work_.begin(reason);
  stop_watching();
}

// Only what the window system delivers counts as the agent's input: events
// the program sends itself (its own key synthesis into the portals) do not.
bool AgentWorkWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
      if (event->spontaneous()) begin(QStringLiteral("input"));
      break;
    case QEvent::Show:
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && widget->isModal())
        begin(QStringLiteral("a dialog opened"));
      break;
    default:
      break;
  }
  // Returning false lets every event go on to its receiver.
  return false;
}

void AgentWorkWatch::stop_watching() {
  // qApp is checked because the watch may be destroyed after the application object.
  if (qApp) qApp->removeEventFilter(this);
  if (quote_) {
    quote_->remove_observer(this);
    quote_ = nullptr;
  }
}

void AgentWorkWatch::quote_touched() {
  if (quote_ && !same_contents(*quote_, quote_at_start_)) begin(QStringLiteral("the quote changed"));
}
