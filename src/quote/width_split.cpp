/*
 * Works out the quote page's width split and the quote grid's caption width from plain integers.
 */
#include "quote/width_split.h"

#include <algorithm>

namespace quote {

std::optional<WidthSplit> ustaw_width(int page_width, int button_column_width, int insurer_grid_width,
                                      int quote_grid_width) {
  // The sum is taken in long long so that three large widths cannot overflow int.
  const long long sum = static_cast<long long>(insurer_grid_width) + button_column_width + quote_grid_width;
  if (sum <= page_width) return std::nullopt;
  const int side = std::max(0, (page_width - button_column_width) / 2);
  return WidthSplit{side, side, side / 2};
}

int caption_column_width(int grid_width, int wanted, int caption_need, int value_need) {
  if (grid_width <= 0) return 0;
  int width = std::max(wanted, caption_need);
  // Trace with grid 300, wanted 150, captions 120 and values 200: the width starts at 150, is
  // capped to 100, and the floor of a third keeps it at 100.
  width = std::min(width, grid_width - value_need);
  width = std::max(width, grid_width / 3);
  return std::min(width, grid_width);
}

}  // namespace quote
