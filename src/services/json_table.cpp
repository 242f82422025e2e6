#include "services/json_table.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace services {

namespace {

using Json = nlohmann::ordered_json;

// A table is an array of objects (or an object with an array): nothing in a
// reply needs to nest deeper than this, and a deeper one is refused before
// the parser sees it.
constexpr int kMaxDepth = 16;

// What a byte scan tells of a reply before it is parsed: whether it nests
// within the limit, and how many members the outermost array has (its rows,
// for an expanded table; 0 when the reply is no array).
struct Outline {
  bool nesting_ok = true;
  std::uint64_t outer_array_items = 0;
};

Outline outline_of(const QByteArray& json) {
  Outline outline;
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  bool outer_is_array = false;
  bool outer_has_item = false;
  std::uint64_t outer_commas = 0;
  for (const char c : json) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (depth == 1 && c != ']' && c != ' ' && c != '\t' && c != '\r' && c != '\n') outer_has_item = true;
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (depth == 0) outer_is_array = c == '[';
      if (++depth > kMaxDepth) {
        outline.nesting_ok = false;
        return outline;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 1) {
      ++outer_commas;
    }
  }
  if (outer_is_array && outer_has_item) outline.outer_array_items = outer_commas + 1;
  return outline;
}

QVariant cell_of(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return {};
    case Json::value_t::boolean:
      return QVariant(value.get<bool>());
    case Json::value_t::number_integer:
      return QVariant(static_cast<qint64>(value.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return QVariant(static_cast<qint64>(u));
      return QVariant(static_cast<double>(u));
    }
    case Json::value_t::number_float:
      return QVariant(value.get<double>());
    case Json::value_t::string:
      return QVariant(QString::fromStdString(value.get<std::string>()));
    default:
      // An object or array inside a cell is kept as its JSON text.
      return QVariant(QString::fromStdString(value.dump()));
  }
}

// Checked before a cell is made: rows times columns within the cap. A row
// costs memory even without columns, so it counts as at least one cell.
bool cells_within_limit(std::uint64_t rows, std::uint64_t columns) {
  return rows <= static_cast<std::uint64_t>(kMaxJsonTableCells) / std::max<std::uint64_t>(columns, 1);
}

std::optional<store::QueryResult> from_expanded(const Json& array, bool* too_large) {
  store::QueryResult table;
  if (array.empty()) return table;
  if (!array.front().is_object()) return std::nullopt;
  if (!cells_within_limit(array.size(), array.front().size())) {
    *too_large = true;
    return std::nullopt;
  }
  for (const auto& [name, value] : array.front().items()) {
    table.columns.push_back({QString::fromStdString(name), {}, {}, store::FieldKind::Text, true});
  }
  for (const Json& object : array) {
    if (!object.is_object()) return std::nullopt;
    QVector<QVariant> row;
    row.reserve(table.columns.size());
    for (const store::QueryColumn& column : table.columns) {
      const auto it = object.find(column.name.toStdString());
      row.push_back(it == object.end() ? QVariant() : cell_of(*it));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::optional<store::QueryResult> from_non_expanded(const Json& object, bool* too_large) {
  const auto count = object.find("fieldCount");
  const auto values = object.find("values");
  if (count == object.end() || !count->is_number_integer() || values == object.end() || !values->is_array()) {
    return std::nullopt;
  }
  const std::int64_t field_count = count->get<std::int64_t>();
  if (field_count < 0 || static_cast<std::uint64_t>(field_count) > values->size()) return std::nullopt;
  store::QueryResult table;
  for (std::int64_t i = 0; i < field_count; ++i) {
    const Json& name = (*values)[static_cast<size_t>(i)];
    if (!name.is_string()) return std::nullopt;
    table.columns.push_back({QString::fromStdString(name.get<std::string>()), {}, {}, store::FieldKind::Text, true});
  }
  if (field_count == 0) return table;
  size_t rows = (values->size() - static_cast<size_t>(field_count)) / static_cast<size_t>(field_count);
  // "rowCount" may only shorten the table: values that are not there are not invented.
  const auto row_count = object.find("rowCount");
  if (row_count != object.end() && row_count->is_number_integer() && row_count->get<std::int64_t>() >= 0) {
    rows = std::min(rows, static_cast<size_t>(row_count->get<std::int64_t>()));
  }
  if (!cells_within_limit(rows, static_cast<std::uint64_t>(field_count))) {
    *too_large = true;
    return std::nullopt;
  }
  for (size_t r = 0; r < rows; ++r) {
    QVector<QVariant> row;
    row.reserve(table.columns.size());
    const size_t first = static_cast<size_t>(field_count) * (r + 1);
    for (size_t c = 0; c < static_cast<size_t>(field_count); ++c) row.push_back(cell_of((*values)[first + c]));
    table.rows.push_back(std::move(row));
  }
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
  *why = JsonTableRefusal::NotATable;
  const Outline outline = outline_of(json);
  if (!outline.nesting_ok) return std::nullopt;
  // Each row of an expanded table is at least one cell: too many rows are
  // refused before the parser builds them.
  if (!cells_within_limit(outline.outer_array_items, 1)) {
    *why = JsonTableRefusal::TooLarge;
    return std::nullopt;
  }
  std::optional<store::QueryResult> table;
  bool too_large = false;
  try {
    const Json document = Json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (document.is_array()) table = from_expanded(document, &too_large);
    else if (document.is_object()) table = from_non_expanded(document, &too_large);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (too_large) *why = JsonTableRefusal::TooLarge;
  if (!table) return std::nullopt;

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
