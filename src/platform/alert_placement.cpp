#include "platform/alert_placement.h"

#include <algorithm>

namespace platform {

QPoint alert_position(const QRect& area, const QSize& size, int gap, const std::vector<QRect>& controls) {
  const QPoint corner(area.x() + area.width() - gap - size.width(), area.y() + area.height() - gap - size.height());
  QPoint at = corner;
  // Each step only rises, past the highest top among the controls in the
  // way, so it ends within as many steps as there are controls.
  for (;;) {
    const QRect kept_clear = QRect(at, size).adjusted(-gap, -gap, gap, gap);
    int highest_top = at.y() + size.height() + gap;
    bool in_the_way = false;
    for (const QRect& control : controls) {
      if (!control.isValid() || !kept_clear.intersects(control)) continue;
      in_the_way = true;
      highest_top = std::min(highest_top, control.y());
    }
    if (!in_the_way) return at;
    at.setY(highest_top - gap - size.height());
    if (at.y() < area.y() + gap) return corner;
  }
}

}  // namespace platform
