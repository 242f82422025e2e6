// The invoice reply's JSON table: any bytes, read as the list reads a reply.
// Whatever comes, the reader ends within its bounds, gives every row a cell
// per column, and gives a table only for what is JSON.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "services/json_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  services::JsonTableRefusal why = services::JsonTableRefusal::NotATable;
  const auto table = services::parse_json_table(json, &why);
  if (!table) return 0;
  if (!nlohmann::json::accept(json.constBegin(), json.constEnd())) std::abort();
  if (table->columns.size() > services::kMaxJsonTableColumns) std::abort();
  const qint64 width = std::max<qint64>(table->columns.size(), 1);
  if (qint64(table->rows.size()) * width > services::kMaxJsonTableCells) std::abort();
  for (const auto& row : table->rows) {
    if (row.size() != table->columns.size()) std::abort();
    // The stores keep Booleans as whole numbers.
    for (const QVariant& cell : row) {
      if (cell.typeId() == QMetaType::Bool) std::abort();
    }
  }
  return 0;
}
