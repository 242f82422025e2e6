#include "portal/tabs/input_events.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

void send_key(QWidget* target, int qt_key, const QString& text) {
  QPointer<QWidget> guard(target);
  if (!guard) return;
  QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(guard, &press);
  // The page's handlers run during the press and may close the view.
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(guard, &release);
}

void send_key_release(QWidget* target, int qt_key) {
  if (!target) return;
  QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

void give_focus(QWidget* target) {
  if (!target) return;
  // Any reason but Tab and Backtab: those would make the page move its focus
  // to its first or last element.
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(target, &in);
}

void send_left_click(QWidget* target, QPoint at) {
  QPointer<QWidget> guard(target);
  if (!guard) return;
  const QPointF local(at);
  const QPointF global(guard->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(guard, &press);
  if (!guard) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(guard, &release);
}

}  // namespace platform
