#include "services/json_table.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace services {

namespace {

using Json = nlohmann::json;

QVariant whole_number(std::uint64_t u) {
  if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return QVariant(static_cast<qint64>(u));
  return QVariant(static_cast<double>(u));
}

// Reads a reply event by event (nlohmann's SAX interface) and builds the
// table as it goes, so that nothing the reply holds is built before it is
// counted. Everything the table will hold counts against kMaxJsonTableCells
// as it is read, and the read stops at the first cell over it:
//   - a row of the expanded form costs its columns (at least one cell, as
//     the row is built with a cell for each); a member that is no column,
//     or one named twice in its row, one cell more; the first row, which
//     makes the columns, one cell for each member;
//   - the non-expanded form's values one cell each after the column names;
//     the names cost as much as one row, a table with no rows included;
//   - every element of an array, and every member of an object, inside a
//     cell one cell more, since it is kept as text in that cell.
// A first row of more than kMaxJsonTableColumns members, and nesting beyond
// kMaxJsonTableDepth, stop it too. Members are found by name in a hash, so a
// row of many members costs time in proportion to them, not to their square.
// An array or object inside a cell is written back as compact JSON text,
// its members as the server sent them.
class TableReader {
 public:
  // The reply's table, after a parse that ran to its end.
  std::optional<store::QueryResult> take_table() {
    if (refusal_) return std::nullopt;
    if (form_ == Form::Expanded && depth_ == 0) {
      store::QueryResult table;
      table.columns = std::move(columns_);
      table.rows = std::move(rows_);
      return table;
    }
    if (form_ == Form::NonExpanded && depth_ == 0) return table_of_values();
    return std::nullopt;
  }
  JsonTableRefusal refusal() const { return refusal_.value_or(JsonTableRefusal::NotATable); }

  // The events of nlohmann::json::sax_parse; false stops the parse.
  bool null() {
    return scalar([] { return QVariant(); }, [] { return std::string("null"); }, false);
  }
  bool boolean(bool b) {
    return scalar([b] { return QVariant(b); }, [b] { return std::string(b ? "true" : "false"); }, false);
  }
  bool number_integer(std::int64_t i) {
    if (is_count_member()) return count_member(i);
    return scalar([i] { return QVariant(static_cast<qint64>(i)); }, [i] { return Json(i).dump(); }, false);
  }
  bool number_unsigned(std::uint64_t u) {
    if (is_count_member()) return count_member(static_cast<std::int64_t>(u));
    return scalar([u] { return whole_number(u); }, [u] { return Json(u).dump(); }, false);
  }
  bool number_float(double d, const std::string&) {
    return scalar([d] { return QVariant(d); }, [d] { return Json(d).dump(); }, false);
  }
  bool string(std::string& s) {
    return scalar([&s] { return QVariant(QString::fromStdString(s)); }, [&s] { return Json(s).dump(); }, true);
  }
  bool binary(Json::binary_t&) { return refuse(JsonTableRefusal::NotATable); }
  bool start_object(std::size_t) { return start_container(true); }
  bool start_array(std::size_t) { return start_container(false); }
  bool end_object() { return end_container(); }
  bool end_array() { return end_container(); }
  bool key(std::string& name);
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return refuse(JsonTableRefusal::NotATable);
  }

 private:
  enum class Form { Unknown, Expanded, NonExpanded };
  // The member of the non-expanded form whose value is being read.
  enum class Member { Other, FieldCount, Values, RowCount };
  // One array or object inside a cell: its text is being written.
  struct Level {
    bool object;
    qint64 elements = 0;
  };

  bool refuse(JsonTableRefusal why) {
    if (!refusal_) refusal_ = why;
    return false;
  }
  bool charge(qint64 cells) {
    cells_ += cells;
    return cells_ <= kMaxJsonTableCells || refuse(JsonTableRefusal::TooLarge);
  }

  bool in_cell() const { return !levels_.empty(); }
  bool in_values() const { return form_ == Form::NonExpanded && member_ == Member::Values && depth_ == 2; }
  bool is_count_member() const {
    return form_ == Form::NonExpanded && depth_ == 1 && (member_ == Member::FieldCount || member_ == Member::RowCount);
  }
  bool count_member(std::int64_t value) {
    if (member_ == Member::FieldCount) {
      field_count_ = value;
      has_field_count_ = true;
    } else {
      row_count_ = value;
    }
    return true;
  }

  // An element inside a cell: counted, and written after its separator.
  bool element_inside_cell() {
    Level& level = levels_.back();
    if (level.object) return true;  // its member was counted and written with its name
    if (level.elements++ > 0 && keep_text_) text_ += ',';
    return charge(1);
  }

  template <typename Cell, typename Text>
  bool scalar(Cell cell, Text text, bool is_string) {
    if (in_cell()) {
      if (!element_inside_cell()) return false;
      if (keep_text_) text_ += text();
      return true;
    }
    if (form_ == Form::Expanded && depth_ == 2) {
      if (target_ >= 0) row_[target_] = cell();
      return true;
    }
    if (in_values()) return value_in_list(cell(), is_string);
    // A member the non-expanded form does not read, or a row count that is
    // no whole number: passed over.
    if (form_ == Form::NonExpanded && depth_ == 1 && member_ != Member::FieldCount && member_ != Member::Values)
      return true;
    // A column count that is no whole number, values that are no list, a
    // row that is no object, a reply that is a lone value: no table.
    return refuse(JsonTableRefusal::NotATable);
  }

  bool start_container(bool object);
  bool end_container();
  bool start_row();
  bool end_row();
  bool value_in_list(QVariant cell, bool is_string);
  std::optional<store::QueryResult> table_of_values();

  std::optional<JsonTableRefusal> refusal_;
  Form form_ = Form::Unknown;
  int depth_ = 0;
  qint64 cells_ = 0;

  // The expanded form.
  QVector<store::QueryColumn> columns_;
  std::unordered_map<std::string, int> column_of_name_;
  QVector<QVector<QVariant>> rows_;
  QVector<QVariant> row_;
  // Per column, the number (from 1) of the last row that gave it a value.
  std::vector<qint64> filled_in_row_;
  int target_ = -1;  // the column of the member being read; -1: none

  // The non-expanded form.
  Member member_ = Member::Other;
  bool has_field_count_ = false, has_values_ = false;
  std::int64_t field_count_ = -1, row_count_ = -1;
  QVector<QVariant> values_;
  qint64 first_non_text_ = std::numeric_limits<qint64>::max();
  qint64 charged_for_values_ = 0;

  // An array or object inside a cell, written as JSON text.
  std::vector<Level> levels_;
  std::string text_;
  bool keep_text_ = false;
};

bool TableReader::start_container(bool object) {
  if (++depth_ > kMaxJsonTableDepth) return refuse(JsonTableRefusal::TooDeep);
  if (in_cell()) {
    if (!element_inside_cell()) return false;
    levels_.push_back({object});
    if (keep_text_) text_ += object ? '{' : '[';
    return true;
  }
  switch (form_) {
    case Form::Unknown:
      form_ = object ? Form::NonExpanded : Form::Expanded;
      return true;
    case Form::Expanded:
      if (depth_ == 2) {
        if (!object) return refuse(JsonTableRefusal::NotATable);
        return start_row();
      }
      // An array or object as a row's member: kept as its text.
      keep_text_ = target_ >= 0;
      break;
    case Form::NonExpanded:
      if (depth_ == 2 && member_ == Member::Values) {
        if (object) return refuse(JsonTableRefusal::NotATable);
        if (has_values_) return refuse(JsonTableRefusal::NotATable);  // one list of values, as the server writes it
        has_values_ = true;
        return true;
      }
      if (member_ == Member::FieldCount) return refuse(JsonTableRefusal::NotATable);
      // An array or object among the values is a cell that keeps its text:
      // one value here, its elements counted as they are read. Any other
      // member's array or object is not read, but its elements count too.
      keep_text_ = depth_ == 3;
      if (keep_text_ && !value_in_list(QVariant(), false)) return false;
      break;
  }
  text_.clear();
  levels_.push_back({object});
  if (keep_text_) text_ += object ? '{' : '[';
  return true;
}

bool TableReader::end_container() {
  --depth_;
  if (in_cell()) {
    if (keep_text_) text_ += levels_.back().object ? '}' : ']';
    levels_.pop_back();
    if (in_cell() || !keep_text_) return true;
    QVariant& cell = form_ == Form::Expanded ? row_[target_] : values_.back();
    cell = QVariant(QString::fromStdString(text_));
    text_ = std::string();
    return true;
  }
  if (form_ == Form::Expanded && depth_ == 1) return end_row();
  return true;
}

bool TableReader::start_row() {
  target_ = -1;
  if (rows_.isEmpty()) return true;  // the first row pays for each member as it comes
  if (!charge(std::max<qint64>(columns_.size(), 1))) return false;
  row_ = QVector<QVariant>(columns_.size());
  return true;
}

bool TableReader::end_row() {
  if (rows_.isEmpty() && columns_.isEmpty() && !charge(1)) return false;
  rows_.push_back(std::move(row_));
  row_ = QVector<QVariant>();
  return true;
}

bool TableReader::key(std::string& name) {
  if (in_cell()) {
    Level& level = levels_.back();
    if (keep_text_) {
      if (level.elements > 0) text_ += ',';
      text_ += Json(name).dump();
      text_ += ':';
    }
    ++level.elements;
    return charge(1);
  }
  if (form_ == Form::NonExpanded) {
    member_ = name == "fieldCount" ? Member::FieldCount
              : name == "values"   ? Member::Values
              : name == "rowCount" ? Member::RowCount
                                   : Member::Other;
    return true;
  }
  // A member of a row of the expanded form.
  const qint64 row_number = rows_.size() + 1;
  if (rows_.isEmpty()) {
    // The first row makes the columns, in the order of its members.
    const auto [at, fresh] = column_of_name_.try_emplace(std::move(name), static_cast<int>(columns_.size()));
    if (fresh) {
      if (columns_.size() >= kMaxJsonTableColumns) return refuse(JsonTableRefusal::TooLarge);
      columns_.push_back({QString::fromStdString(at->first), {}, {}, store::FieldKind::Text, true});
      row_.push_back(QVariant());
      filled_in_row_.push_back(0);
    }
    target_ = at->second;
    filled_in_row_[static_cast<size_t>(target_)] = row_number;
    return charge(1);
  }
  const auto at = column_of_name_.find(name);
  target_ = at == column_of_name_.end() ? -1 : at->second;
  // A member named twice keeps its last value, and costs a cell more.
  if (target_ >= 0 && filled_in_row_[static_cast<size_t>(target_)] != row_number) {
    filled_in_row_[static_cast<size_t>(target_)] = row_number;
    return true;
  }
  return charge(1);
}

// A value of the non-expanded list. The first fieldCount values name the
// columns; what the list costs is max(names, values after them), so the
// names cost as much as one row and every value after them one cell. Before
// fieldCount is known, half of what has come is the least it can cost.
bool TableReader::value_in_list(QVariant cell, bool is_string) {
  const qint64 i = values_.size();
  if (!is_string) first_non_text_ = std::min(first_non_text_, i);
  values_.push_back(std::move(cell));
  const std::int64_t n = field_count_;
  const bool charged = has_field_count_ && n >= 0 ? (i < n || i - n >= n) : i % 2 == 0;
  if (!charged) return true;
  ++charged_for_values_;
  return charge(1);
}

std::optional<store::QueryResult> TableReader::table_of_values() {
  const qint64 total = values_.size();
  const std::int64_t n = field_count_;
  if (!has_field_count_ || !has_values_ || n < 0 || n > total || first_non_text_ < n) {
    refuse(JsonTableRefusal::NotATable);
    return std::nullopt;
  }
  if (n > kMaxJsonTableColumns) {
    refuse(JsonTableRefusal::TooLarge);
    return std::nullopt;
  }
  // Now that the column count is known, the list costs exactly its due.
  const qint64 due = total <= n ? total : std::max<qint64>(n, total - n);
  if (!charge(due - charged_for_values_)) return std::nullopt;

  store::QueryResult table;
  for (qint64 c = 0; c < n; ++c) {
    table.columns.push_back({values_[c].toString(), {}, {}, store::FieldKind::Text, true});
  }
  if (n == 0) return table;
  qint64 rows = (total - n) / n;
  // "rowCount" may only shorten the table: values that are not there are not invented.
  if (row_count_ >= 0) rows = std::min<qint64>(rows, row_count_);
  table.rows.reserve(rows);
  for (qint64 r = 0; r < rows; ++r) {
    QVector<QVariant> row;
    row.reserve(n);
    const qint64 first = n * (r + 1);
    for (qint64 c = 0; c < n; ++c) row.push_back(std::move(values_[first + c]));
    table.rows.push_back(std::move(row));
  }
  values_ = QVector<QVariant>();
  return table;
}

}  // namespace

store::FieldKind guess_column_type(const QVector<QVariant>& cells) {
  bool any = false, all_bool = true, all_whole = true, all_number = true;
  for (const QVariant& cell : cells) {
    if (!cell.isValid()) continue;
    any = true;
    const int type = cell.typeId();
    const bool is_bool = type == QMetaType::Bool;
    const bool is_whole = is_bool || type == QMetaType::LongLong;
    all_bool = all_bool && is_bool;
    all_whole = all_whole && is_whole;
    all_number = all_number && (is_whole || type == QMetaType::Double);
  }
  if (!any) return store::FieldKind::Text;
  if (all_bool) return store::FieldKind::Boolean;
  if (all_whole) return store::FieldKind::Integer;
  if (all_number) return store::FieldKind::Float;
  return store::FieldKind::Text;
}

std::optional<store::QueryResult> parse_json_table(const QByteArray& json, JsonTableRefusal* why) {
  JsonTableRefusal ignored;
  if (!why) why = &ignored;
  *why = JsonTableRefusal::TooLarge;
  if (json.size() > kMaxJsonTableBytes) return std::nullopt;
  std::optional<store::QueryResult> table;
  TableReader reader;
  try {
    if (Json::sax_parse(json.constBegin(), json.constEnd(), &reader)) table = reader.take_table();
  } catch (const std::exception&) {
    table.reset();
  }
  if (!table) {
    *why = reader.refusal();
    return std::nullopt;
  }

  for (int c = 0; c < table->columns.size(); ++c) {
    QVector<QVariant> cells;
    cells.reserve(table->rows.size());
    for (const auto& row : table->rows) cells.push_back(row[c]);
    table->columns[c].kind = guess_column_type(cells);
  }
  // The stores keep Booleans as 0 and 1; so do the cells here, whatever kind
  // their column got.
  for (auto& row : table->rows) {
    for (QVariant& cell : row) {
      if (cell.typeId() == QMetaType::Bool) cell = QVariant(qint64(cell.toBool() ? 1 : 0));
    }
  }
  return table;
}

}  // namespace services
