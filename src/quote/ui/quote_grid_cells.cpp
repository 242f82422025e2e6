#include "quote/ui/quote_grid_cells.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace quote {

namespace {

QStyle* style_of(const QWidget* widget) { return widget ? widget->style() : QApplication::style(); }

}  // namespace

QRect cell_text_rect(const QStyleOptionViewItem& option) {
  QStyle* style = style_of(option.widget);
  // The style's text rect is the text's own size where the text is shorter
  // than the cell; the room is the whole of the cell beside any decoration.
  QStyleOptionViewItem room(option);
  room.showDecorationSelected = true;
  // The style draws an item's text this far in from its text rect, each side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  return style->subElementRect(QStyle::SE_ItemViewItemText, &room, option.widget).adjusted(margin, 0, -margin, 0);
}

int cell_width_for_text(const QWidget* view, int text_width) {
  QStyleOptionViewItem option;
  if (view) {
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
  }
  option.widget = view;
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("x");
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  constexpr int kSample = 1000;
  option.rect = QRect(0, 0, kSample, grid_row_height(option.font));
  return text_width + kSample - cell_text_rect(option).width();
}

// A line editor needs its frame and margins around the text, three pixels
// each side.
int grid_row_height(const QFont& font) { return QFontMetrics(font).height() + 6; }

bool show_whole_text_tip(QHelpEvent* event, QAbstractItemView* view, const QString& text, bool cut) {
  if (cut && !text.isEmpty())
    QToolTip::showText(event->globalPos(), text, view ? view->viewport() : nullptr);
  else
    QToolTip::hideText();
  return true;
}

}  // namespace quote
