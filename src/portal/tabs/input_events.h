#pragma once
#include <QPoint>
#include <QString>

class QWidget;

// Synthesised keyboard and mouse input for a widget, the way a person's
// typing and clicking would reach it. For a browser view the target is its
// focus proxy (the widget that renders the page); events go to whatever
// element of the page has the focus, even while the view is covered by
// another tab. A null target is ignored.
namespace platform {

// One key press: key press with `text`, then key release. `qt_key` is a
// Qt::Key value; the text is what the key types (empty for keys that type
// nothing, such as the arrows).
void send_key(QWidget* target, int qt_key, const QString& text);

// A key release alone, with no press before it and no text.
void send_key_release(QWidget* target, int qt_key);

// Tells the target that it has the keyboard focus, without taking the focus
// from the widget the agent works in: a browser view then gives its page the
// focus as Chromium sees it, with the page's own focused element kept. Several
// views may hold it at once, so background tabs can be typed into too.
void give_focus(QWidget* target);

// A left click at `at` in the target's own coordinates: button press, then
// button release; no mouse move.
void send_left_click(QWidget* target, QPoint at);

}  // namespace platform
