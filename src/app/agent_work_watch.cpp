#include "app/agent_work_watch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

AgentWorkWatch::AgentWorkWatch(memtable::MemTable& quote, QObject* parent) : QObject(parent), quote_(&quote) {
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
  return false;
}

void AgentWorkWatch::stop_watching() {
  if (qApp) qApp->removeEventFilter(this);
  if (quote_) {
    quote_->remove_observer(this);
    quote_ = nullptr;
  }
}

void AgentWorkWatch::table_reset() { begin(QStringLiteral("the quote changed")); }
void AgentWorkWatch::rows_inserted() { begin(QStringLiteral("the quote changed")); }
void AgentWorkWatch::rows_removed() { begin(QStringLiteral("the quote changed")); }
void AgentWorkWatch::value_changed(int, int) { begin(QStringLiteral("the quote changed")); }
