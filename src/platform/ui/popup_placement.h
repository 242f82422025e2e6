#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Where a pop-up of `popup` size opens for the field at `anchor` (both in
// screen coordinates), so that all of it can be reached on `work_area`:
// below the field with their right edges together; above the field where
// there is no room below; moved in from the work area's bottom where there
// is room on neither side; and kept between the work area's left and right
// edges. A pop-up larger than the work area starts at its top-left.
QPoint popup_position(const QRect& anchor, const QSize& popup, const QRect& work_area);

// The work area (the screen less its panels) of the screen that shows the
// middle of `widget`.
QRect work_area_of_widget(const QWidget* widget);

// Moves `popup` (a pop-up window at its final size) to open for `field`
// within the work area, its frame included once it has one; see
// popup_position.
void place_popup_for(QWidget* popup, const QWidget* field);

}  // namespace platform
