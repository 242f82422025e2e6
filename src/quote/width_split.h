#pragma once
#include <optional>

// The quote page splits its width between the insurer grid's panel and the
// quote grid when the three columns (insurer grid, button column, quote
// grid) do not fit side by side.
namespace quote {

struct WidthSplit {
  int insurer_panel_width;  // the panel holding the insurer grid
  int quote_grid_width;
  int header_width;         // the quote grid's caption column
};

// nullopt when insurer_grid + buttons + quote_grid fit into the page width;
// else both sides get (page − buttons) / 2 and the caption column half of
// that, each truncated toward zero (never below 0).
std::optional<WidthSplit> ustaw_width(int page_width, int button_column_width, int insurer_grid_width,
                                      int quote_grid_width);

// How the quote grid shares its width between captions and values. The
// captions get `wanted` (half the grid, or what the page's split gave them),
// more when their longest caption needs it on one line; but a value the
// agent typed or scanned must be read whole, so the values keep `value_need`
// (a whole VIN and its editor) as long as the captions keep a third of the
// grid. A caption left without its line's room wraps.
int caption_column_width(int grid_width, int wanted, int caption_need, int value_need);

}  // namespace quote
