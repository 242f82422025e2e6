#pragma once
#include <QString>
#include <QStringView>

// Our own reader of HTML from outside: the update's change list and HTML
// invoices. Qt's rich-text layout costs about twice as much for every level
// of tables inside tables, and its HTML reader recurses on the nesting, so
// markup from outside never reaches it as written. This reader keeps what a
// change list or an invoice needs: paragraphs, line breaks, headings, bold,
// italic, underline, lists, tables (with borders or without), rules, the
// alignment of paragraphs and cells, and preformatted text. Tables inside
// tables and lists inside lists beyond their depth bound are flattened into
// the cell or item that holds them (rows become lines, cells follow one
// another on the line, items become paragraphs with a bullet); every other
// element (links, pictures, fonts, colours, styles, scripts, forms) is
// dropped, its text kept where it is text to show. Nothing the text names is
// loaded, ever.
//
// The reading is one pass over the text with a stack of bounded depth, and
// it stops at a bound on the elements written and on the characters of text
// kept, so that what Qt is handed costs a bounded layout whatever came in.
namespace services {

// What a text keeps at most. The defaults are a change list's: a few
// screens, laid out well within a frame's time.
struct HtmlBounds {
  int max_table_depth = 1;
  int max_list_depth = 4;
  // Cells of a row beyond this share its last cell.
  int max_table_columns = 16;
  int max_elements = 1000;
  qsizetype max_text_chars = 16 * 1024;
  // A paragraph longer than this goes on in a new one.
  qsizetype max_block_chars = 2000;
};

inline constexpr HtmlBounds kChangeListHtmlBounds{};
// An invoice of a few dozen pages, with its items' table inside a table that
// lays out the page; its view draws every page at once.
inline constexpr HtmlBounds kInvoiceHtmlBounds{.max_table_depth = 2, .max_elements = 4000, .max_text_chars = 64 * 1024};

struct ReadHtml {
  // Well-formed HTML of the kept elements only, every element closed.
  QString html;
  // A bound ended the reading before the text did; the HTML then ends with
  // a paragraph holding an ellipsis.
  bool cut = false;
  int elements = 0;
  qsizetype text_chars = 0;
};

ReadHtml read_html(QStringView html, const HtmlBounds& bounds);

}  // namespace services
