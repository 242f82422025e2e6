// A pop-up opens where all of it can be reached: below its field, above it
// on the lowest rows, moved in where neither side has room, and never past
// the work area's side edges.
#include <gtest/gtest.h>

#include "platform/ui/popup_placement.h"

namespace {

struct Case {
  const char* name;
  QRect anchor;
  QSize popup;
  QRect work_area;
  QPoint expected;
};

// A work area of 1366 x 728 under a 40-pixel panel at the top.
const QRect kArea(0, 40, 1366, 728);

}  // namespace

TEST(PopupPlacement, OpensWhereAllOfItCanBeReached) {
  const Case cases[] = {
      {"room below: under the field, right edges together", {700, 300, 200, 24}, {260, 220}, kArea, {640, 324}},
      {"exactly fits below", {700, 524, 200, 24}, {260, 220}, kArea, {640, 548}},
      {"one pixel short below: above the field", {700, 525, 200, 24}, {260, 220}, kArea, {640, 305}},
      {"lowest row: above the field", {700, 740, 200, 24}, {260, 220}, kArea, {640, 520}},
      {"above fits exactly to the work area's top", {700, 260, 200, 24}, {260, 220}, {0, 40, 1366, 400}, {640, 40}},
      {"no room on either side: moved in from the bottom", {700, 200, 200, 24}, {260, 220}, {0, 40, 1366, 400},
       {640, 220}},
      {"taller than the work area: at its top", {700, 200, 200, 24}, {260, 500}, {0, 40, 1366, 400}, {640, 40}},
      {"field at the left edge: kept inside", {0, 300, 100, 24}, {260, 220}, kArea, {0, 324}},
      {"field past the right edge: kept inside", {1300, 300, 200, 24}, {260, 220}, kArea, {1106, 324}},
      {"work area on a second screen", {1500, 860, 200, 24}, {260, 220}, {1366, 0, 1600, 900}, {1440, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint at = platform::popup_position(c.anchor, c.popup, c.work_area);
    EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
    if (c.popup.height() <= c.work_area.height()) EXPECT_TRUE(c.work_area.contains(QRect(at, c.popup)));
  }
}
