/*
 * Places a pop-up next to a field. place_popup_for takes the field's screen rectangle and the work
 * area of the screen under it, and hands them with the pop-up's frame size to popup_position. It
 * then moves the pop-up only when the computed point differs from where it is.
 */
#include "platform/ui/popup_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// `start` moved so that [start, start + length) lies within [low, high), or
// `low` when it cannot.
int kept_within(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

QPoint popup_position(const QRect& anchor, const QSize& popup, const QRect& work_area) {
  const int area_bottom = work_area.y() + work_area.height();
  const int below = anchor.y() + anchor.height();
  int top = below;
  if (below + popup.height() > area_bottom) {
    const int above = anchor.y() - popup.height();
    // For example, take a work area from y 0 to 1000 and a field at y 900, 20 high. A 300-high
    // pop-up opens above at 600. A 950-high one gets -50 above, so kept_within gives max(0,
    // min(920, 50)) = 50.
    top = above >= work_area.y() ? above : kept_within(below, popup.height(), work_area.y(), area_bottom);
  }
  const int right_aligned = anchor.x() + anchor.width() - popup.width();
  // Right edges together: a 200-wide pop-up under a field at x 500, 100 wide, starts at 400, then
  // is pulled inside the work area's left and right edges.
  const int left = kept_within(right_aligned, popup.width(), work_area.x(), work_area.x() + work_area.width());
  return {left, top};
}

QRect work_area_of_widget(const QWidget* widget) {
  const QPoint middle = widget->mapToGlobal(widget->rect().center());
  const QScreen* screen = QGuiApplication::screenAt(middle);
  // A middle point that lies on no screen falls back to the widget's own screen, then to the
  // primary screen.
  if (!screen) screen = widget->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all the result is an empty rectangle, which place_popup_for handles
  // separately.
  return screen ? screen->availableGeometry() : QRect();
}

void place_popup_for(QWidget* popup, const QWidget* field) {
  const QRect anchor(field->mapToGlobal(QPoint(0, 0)), field->size());
  const QRect area = work_area_of_widget(field);
  // The frame's size: a shown pop-up may have one around it.
  const QSize size = popup->frameGeometry().size();
  // Without a work area the pop-up goes directly under the field's last row, left edges together.
  const QPoint at = area.isEmpty() ? anchor.bottomLeft() + QPoint(0, 1) : popup_position(anchor, size, area);
  if (at != popup->pos()) popup->move(at);
}

}  // namespace platform
