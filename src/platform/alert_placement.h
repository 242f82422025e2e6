#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace platform {

// Where an alert of `size` rests in a window whose client area is `area`:
// in its bottom-right corner, `gap` from the edges, and raised, as little as
// it takes, until it keeps `gap` clear of every one of `controls` (the
// buttons and fields the agent may press now). An alert that is up for a few
// seconds must not take a button away for that long. When no height along
// the right edge is clear, the corner.
QPoint alert_position(const QRect& area, const QSize& size, int gap, const std::vector<QRect>& controls);

}  // namespace platform
