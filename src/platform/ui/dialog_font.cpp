#include "platform/ui/dialog_font.h"

#include <QWidget>

namespace platform {
namespace {

// Controls without a font of their own take their parent's, explicitly.
void hand_font_down(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow()) continue;
    if (!control->testAttribute(Qt::WA_SetFont) && control->font() != parent->font())
      control->setFont(parent->font());
    hand_font_down(control);
  }
}

}  // namespace

void use_designed_font(QWidget* window) {
  if (!window) return;
  window->setFont(designed_window_font());
  hand_font_down(window);
}

}  // namespace platform
