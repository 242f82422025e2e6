// The width a title bar needs: the caption with a tenth to spare, four
// buttons and the frame's allowance of two more, each as wide as the bar is
// high, the bar one and a half lines of the title font.
#include "platform/title_bar_width.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleBarWidth, CountsTheCaptionTheButtonsAndTheFrameInBarHeights) {
  struct Case {
    int text_width, line_height;
    int bar, width;
  };
  const Case cases[] = {
      {0, 14, 21, 0},            // no caption, nothing to show
      {-5, 14, 21, 0},           // nor a caption measured as nothing
      {100, 14, 21, 110 + 126},  // a 12-pixel bold font: 14 px lines
      {101, 14, 21, 112 + 126},  // a tenth more, rounded up: a pixel short cuts
      {100, 13, 20, 110 + 120},  // an odd line: the bar rounds up too
      {300, 21, 32, 330 + 192},  // 144 dpi
      {150, 0, 0, 165},          // no line height known: the caption alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text_width) + " px caption, " + std::to_string(c.line_height) + " px lines");
    EXPECT_EQ(platform::title_bar_height(c.line_height), c.bar);
    EXPECT_EQ(platform::title_bar_width({c.text_width, c.line_height}), c.width);
  }
}

TEST(TitleBarWidth, NeverLessThanTheCaptionAndFourButtonsOfItsFontsHeight) {
  for (int line = 8; line <= 40; ++line)
    for (int text = 1; text <= 1200; text += 37)
      EXPECT_GE(platform::title_bar_width({text, line}), text + 4 * line) << text << " px, " << line << " px lines";
}

}  // namespace
