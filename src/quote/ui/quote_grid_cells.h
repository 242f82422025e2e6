#pragma once
#include <QRect>
#include <QString>

class QAbstractItemView;
class QFont;
class QHelpEvent;
class QStyleOptionViewItem;
class QWidget;

// How a cell of the quote grid lays out its text, one rule for the captions
// and the values: the room the style leaves the text, the width a text needs
// to show whole, a row's least height, and the whole text as a tooltip where
// the cell cuts it.
namespace quote {

// The room the text of `option`'s cell has: the style's text rect less the
// margins the style draws the text with.
QRect cell_text_rect(const QStyleOptionViewItem& option);
// The width of a cell of `view` (its style and font) that shows a text
// `text_width` pixels wide whole.
int cell_width_for_text(const QWidget* view, int text_width);
// A row's least height in `font`: a line of text and an editor's frame around it.
int grid_row_height(const QFont& font);
// Shows `text` as the tooltip of `view` at `event` when the cell shows it
// `cut`; hides any tooltip otherwise. Always handles the event.
bool show_whole_text_tip(QHelpEvent* event, QAbstractItemView* view, const QString& text, bool cut);

}  // namespace quote
