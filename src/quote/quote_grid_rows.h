#pragma once
#include <QString>
#include <QStringView>
#include <array>

// The rows of the quote grid, in display order: what each row shows, which
// column of the quote record it edits and with which editor. Kept as data so
// that code without a window (the required-field report of a quote run)
// can name fields by their captions.
namespace quote {

enum class EditorKind {
  Category,     // a heading: no column, no focus
  Text,         // free text
  UpperText,    // text turned to upper case as it is typed
  Date,         // a date that may be empty, with a calendar
  Spin,         // a whole number that may be empty
  VehicleKind,  // drop-down of the vehicle kinds, stores the code
  Fuel,         // drop-down of the fuel names, typed text accepted
  Calc,         // a decimal number (powers)
  YesNo,        // "NIE" / "TAK"
};

struct QuoteGridRow {
  const char* name;     // the row's own name
  const char* caption;  // UTF-8
  const char* column;   // column of the quote record; "" for a heading
  EditorKind editor;
  bool hidden;          // exists, never shown
  bool posts_at_once;   // every change is written at once, not when the cell is left

  QString caption_text() const { return QString::fromUtf8(caption); }
  QString column_name() const { return QString::fromUtf8(column); }
  bool is_category() const { return editor == EditorKind::Category; }
};

inline constexpr int kQuoteGridRowCount = 30;
extern const std::array<QuoteGridRow, kQuoteGridRowCount> kQuoteGridRows;

// The grid row that edits `column` (ASCII case ignored); -1 when none does.
int quote_grid_row_of_column(QStringView column);
// The caption of the row that edits `column`; empty when none does.
QString field_caption(QStringView column);

}  // namespace quote
