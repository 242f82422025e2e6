#pragma once
#include <QByteArray>
#include <QVariant>
#include <QVector>
#include <optional>

#include "data/store/query_result.h"

// A table as the application server sends it in JSON, in either of the two
// forms its framework writes:
//   expanded:     [{"id":1,"numer":"FV/1"}, {"id":2,"numer":"FV/2"}]
//   non-expanded: {"fieldCount":2,"values":["id","numer",1,"FV/1",2,"FV/2"],"rowCount":2}
// The reply carries no column types, so each column's kind is guessed from
// its values.
namespace services {

// The kind of a column whose cells are these (JSON null is an invalid
// QVariant, true/false bool, whole numbers qint64, other numbers double,
// everything else QString): Boolean when every value is true/false; Integer
// when every value is a whole number or true/false; Float when every value is
// a number; otherwise Text. A column of nulls only is Text.
store::FieldKind guess_column_type(const QVector<QVariant>& cells);

inline constexpr qsizetype kMaxJsonTableBytes = 64 * 1024 * 1024;
// Rows times columns a table may have. A short reply can still describe a
// huge table (a first row of many members, then many empty rows), and every
// cell costs memory whether it holds a value or not, and a row counts as at
// least one cell even without columns; the agency's invoices stay far below
// this.
inline constexpr qint64 kMaxJsonTableCells = 1000000;
// Columns a table may have. A column costs the list far more than its name
// costs the reply, and the list finds each by its name among the others; the
// agency's invoices have a handful.
inline constexpr qsizetype kMaxJsonTableColumns = 1000;
// Arrays and objects open at once: a table is an array of objects (or an
// object with an array), and nothing in a reply needs more.
inline constexpr int kMaxJsonTableDepth = 16;

// Why a reply gave no table.
enum class JsonTableRefusal {
  NotATable,  // not one of the two forms, or not JSON
  TooLarge,   // more than kMaxJsonTableBytes, kMaxJsonTableCells or kMaxJsonTableColumns
  TooDeep,    // nested deeper than kMaxJsonTableDepth
};

// The table in the reply, with the guessed kinds (`known` set) and cells as
// the stores give them (qint64, double, QString, invalid for null; true/false
// as 1/0; an array or object as its JSON text). An empty array is a table
// without columns. The reply is bounded while it is read: every cell counts
// against kMaxJsonTableCells as it is met (an array's or object's elements
// inside a cell each one more), and the reading stops at the first one over,
// so the time is linear in what is read and the memory bounded by the cap.
// Nothing (nullopt) for a reply that is no table, too large or too deep;
// `why`, when given, then says which.
std::optional<store::QueryResult> parse_json_table(const QByteArray& json, JsonTableRefusal* why = nullptr);

}  // namespace services
