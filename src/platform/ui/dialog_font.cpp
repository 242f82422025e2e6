/*
 * Two font helpers. One shifts a font's size by points, whether the font is sized in points or in
 * pixels. The other puts the designed window font on a window and walks its child controls,
 * handing each control's font to the children that have none of their own.
 */
#include "platform/ui/dialog_font.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Controls without a font of their own take their parent's, explicitly.
void hand_font_down(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // Child windows, such as separate dialogs, are skipped together with their children.
    if (!control || control->isWindow()) continue;
    // A control with a font of its own keeps it, but its children are still visited and take that
    // control's font.
    if (!control->testAttribute(Qt::WA_SetFont) && control->font() != parent->font())
      control->setFont(parent->font());
    hand_font_down(control);
  }
}

}  // namespace

QFont font_changed_by_points(QFont font, int points, double dpi) {
  if (dpi <= 0) dpi = 96.0;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(std::max(1.0, font.pointSizeF() + points));
  } else if (font.pixelSize() > 0) {
    // For example, +2 points at 144 dpi adds lround(4.0) = 4 pixels, and at 96 dpi adds
    // lround(2.67) = 3.
    font.setPixelSize(std::max(1, font.pixelSize() + static_cast<int>(std::lround(points * dpi / 72.0))));
  }
  return font;
}

void use_designed_font(QWidget* window) {
  if (!window) return;
  window->setFont(designed_window_font());
  hand_font_down(window);
}

}  // namespace platform
