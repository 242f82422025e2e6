#include "quote/width_split.h"

#include <algorithm>

namespace quote {

std::optional<WidthSplit> ustaw_width(int page_width, int button_column_width, int insurer_grid_width,
                                      int quote_grid_width) {
  const long long sum = static_cast<long long>(insurer_grid_width) + button_column_width + quote_grid_width;
  if (sum <= page_width) return std::nullopt;
  const int side = std::max(0, (page_width - button_column_width) / 2);
  return WidthSplit{side, side, side / 2};
}

}  // namespace quote
