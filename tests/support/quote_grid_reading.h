#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QToolTip>

#include "quote/quote_grid_rows.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/quote_grid_model.h"
#include "support/event_loop_wait.h"
#include "support/text_recorder.h"

// Reading the quote grid as the agent reads it: what its cells draw, what
// its editor shows, what its tooltips say.
namespace test_support {

// The texts the grid draws in its viewport now, as drawn (an elided one with its "…").
inline QStringList texts_drawn_by(QuoteGrid& grid) {
  QWidget* viewport = grid.viewport();
  TextRecorder recorder(viewport->logicalDpiY(), viewport->width(), viewport->height());
  viewport->render(&recorder);
  return recorder.drawn;
}

// The cell of `grid_row`, `column`, scrolled into view.
inline QModelIndex shown_cell(QuoteGrid& grid, int grid_row, int column) {
  const QModelIndex cell = grid.grid_model()->index(grid_row, column);
  grid.scrollTo(cell);
  QApplication::processEvents();
  return cell;
}

// The value of `grid_row` shows whole in its cell (no editor open on it):
// its width in the grid's font within the text room of the cell's delegate,
// and drawn without being cut.
inline ::testing::AssertionResult value_shows_whole(QuoteGrid& grid, int grid_row) {
  const int elsewhere =
      quote::quote_grid_row_of_column(grid_row == quote::quote_grid_row_of_column(u"nazwisko") ? u"imie" : u"nazwisko");
  grid.focus_row(elsewhere);
  const QModelIndex cell = shown_cell(grid, grid_row, QuoteGridModel::kValueColumn);
  const QString value = cell.data().toString();
  const int width = QFontMetrics(grid.font()).horizontalAdvance(value);
  const int room = grid.cell_text_rect(grid_row, QuoteGridModel::kValueColumn).width();
  const QString drawn = texts_drawn_by(grid).join(QString());
  const std::string figures =
      value.toStdString() + " " + std::to_string(width) + " px wide in a text room of " + std::to_string(room) + " px";
  if (width > room) return ::testing::AssertionFailure() << figures;
  if (!drawn.contains(value)) return ::testing::AssertionFailure() << figures << ", drawn cut: " << drawn.toStdString();
  return ::testing::AssertionSuccess() << figures;
}

// The line editor of `grid_row` shows its whole text with the cursor after
// it, as after typing: the first character where it stands with the cursor
// at the start (not scrolled out, not even in part), and a line of text
// inside the editor's frame.
inline ::testing::AssertionResult editor_shows_whole(QuoteGrid& grid, int grid_row) {
  grid.focus_row(grid_row);
  shown_cell(grid, grid_row, QuoteGridModel::kValueColumn);
  auto* line = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
  if (!line) return ::testing::AssertionFailure() << "no line editor on row " << grid_row;
  // A line editor settles its scrolling when it paints.
  line->home(false);
  line->repaint();
  const int first_at_start = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  line->setSelection(0, static_cast<int>(line->text().size()));  // the cursor after the last character
  line->repaint();
  const int first_now = line->inputMethodQuery(Qt::ImAnchorRectangle).toRect().left();
  const QRect end = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const std::string figures =
      line->text().toStdString() + " " + std::to_string(QFontMetrics(line->font()).horizontalAdvance(line->text())) +
      " px wide in an editor " + std::to_string(line->width()) + "x" + std::to_string(line->height());
  if (first_now != first_at_start)
    return ::testing::AssertionFailure() << figures << ": the first character scrolled out by "
                                         << first_at_start - first_now << " px";
  if (end.center().x() >= line->width()) return ::testing::AssertionFailure() << figures << ": the end is cut";
  const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
  const int line_height = QFontMetrics(line->font()).height();
  if (line->height() - 2 * frame < line_height)
    return ::testing::AssertionFailure() << figures << ": lower inside its frame than a line (" << line_height
                                         << " px)";
  return ::testing::AssertionSuccess() << figures;
}

// Every caption shown shows whole, on as many lines as it takes.
inline ::testing::AssertionResult captions_show_whole(QuoteGrid& grid) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (int r = 0; r < quote::kQuoteGridRowCount; ++r) {
    const quote::QuoteGridRow& row = quote::kQuoteGridRows[static_cast<size_t>(r)];
    if (row.hidden) continue;
    shown_cell(grid, r, QuoteGridModel::kCaptionColumn);
    const QStringList drawn = texts_drawn_by(grid);
    for (const QString& text : drawn)
      if (text.contains(QChar(0x2026))) return ::testing::AssertionFailure() << "drawn cut: " << text.toStdString();
    if (!drawn.join(QString()).remove(blanks).contains(row.caption_text().remove(blanks)))
      return ::testing::AssertionFailure() << row.caption << " not drawn whole: " << drawn.join(u'|').toStdString();
  }
  return ::testing::AssertionSuccess();
}

// The tooltip that a pause of the mouse over the cell shows; empty for none.
inline QString tooltip_over(QuoteGrid& grid, int grid_row, int column) {
  QToolTip::hideText();
  wait_until([] { return !QToolTip::isVisible(); }, 5000);
  const QModelIndex cell = shown_cell(grid, grid_row, column);
  const QPoint at = grid.visualRect(cell).center();
  QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
  QApplication::sendEvent(grid.viewport(), &help);
  const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  wait_until([] { return !QToolTip::isVisible(); }, 5000);
  return shown;
}

}  // namespace test_support
