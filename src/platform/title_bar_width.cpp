#include "platform/title_bar_width.h"

namespace platform {

namespace {

// The title bar's buttons: window icon, minimise, maximise, close.
constexpr int kButtons = 4;
// Borders, gaps between the buttons and the label's padding, in bar heights.
constexpr int kFrameAllowanceBars = 2;

// `value` * numerator / denominator, rounded up: a pixel short cuts a title.
int scaled_up(int value, int numerator, int denominator) { return (value * numerator + denominator - 1) / denominator; }

}  // namespace

int title_bar_height(int line_height) { return line_height > 0 ? scaled_up(line_height, 3, 2) : 0; }

int title_bar_width(const TitleText& text) {
  if (text.width <= 0) return 0;
  return scaled_up(text.width, 11, 10) + (kButtons + kFrameAllowanceBars) * title_bar_height(text.line_height);
}

}  // namespace platform
