#include <gtest/gtest.h>

#include <vector>

#include "platform/alert_placement.h"

namespace {

struct PlacementCase {
  const char* name;
  std::vector<QRect> controls;
  QPoint expected;
};

// A window of 1000 x 700 and an alert of 250 x 80, 12 from the edges: its
// corner place is 738,608 (to 987,687).
const QRect kArea(0, 0, 1000, 700);
const QSize kSize(250, 80);
constexpr int kGap = 12;

}  // namespace

TEST(AlertPlacement, RestsInTheCornerOrJustAboveWhatItWouldCover) {
  const PlacementCase cases[] = {
      {"nothing in the window", {}, {738, 608}},
      {"controls elsewhere", {QRect(0, 0, 100, 30), QRect(10, 660, 300, 30)}, {738, 608}},
      // A search row along the bottom: the alert rises above its top, a gap
      // between them.
      {"a row of buttons along the bottom", {QRect(10, 664, 600, 26), QRect(620, 664, 80, 26), QRect(710, 664, 90, 26)},
       {738, 664 - kGap - 80}},
      // Only within its gap: still too near.
      {"a button just under its gap", {QRect(900, 695, 50, 5)}, {738, 695 - kGap - 80}},
      {"a button just beyond its gap", {QRect(900, 608 - kGap - 10, 50, 10)}, {738, 608}},
      // Two in a column: past both.
      {"a stack of buttons", {QRect(900, 640, 40, 40), QRect(880, 560, 40, 60)}, {738, 560 - kGap - 80}},
      {"a field beside its left edge", {QRect(700, 620, 30, 20)}, {738, 620 - kGap - 80}},
      // Nowhere along the right edge is clear: the corner.
      {"a column of buttons the whole height", {QRect(950, 0, 40, 700)}, {738, 608}},
      {"an empty rectangle counts for nothing", {QRect()}, {738, 608}},
  };
  for (const PlacementCase& c : cases) {
    const QPoint at = platform::alert_position(kArea, kSize, kGap, c.controls);
    EXPECT_EQ(at, c.expected) << c.name << ": at " << at.x() << "," << at.y() << " instead of " << c.expected.x()
                              << "," << c.expected.y();
  }
}

TEST(AlertPlacement, FollowsTheAreasOwnOrigin) {
  EXPECT_EQ(platform::alert_position(QRect(100, 50, 1000, 700), kSize, kGap, {}), QPoint(838, 658));
  EXPECT_EQ(platform::alert_position(QRect(100, 50, 1000, 700), kSize, kGap, {QRect(400, 730, 700, 20)}),
            QPoint(838, 730 - kGap - 80));
}
