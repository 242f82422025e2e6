#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

#include "data/store/record_types.h"

namespace store {

// One column of a list query's result.
struct QueryColumn {
  QString name;           // as the engine names it ("id", "nazwa", "count(*)")
  QString declared_type;  // the table column's declared type ("TEXT", "INTEGER"), "" for an expression
  QString table;          // the table the column comes from, "" for an expression
  FieldKind kind = FieldKind::Text;
  bool known = false;     // true when `kind` comes from a record type
};

// The whole result of a list query. Cells keep the stored type: qint64,
// double, QString, QByteArray, or an invalid QVariant for NULL. Date-times are
// ISO-8601 text here (date_cell_to_serial reads them).
struct QueryResult {
  QVector<QueryColumn> columns;
  QVector<QVector<QVariant>> rows;

  int column_index(QStringView name) const;  // case-insensitive, -1 when absent
  int row_count() const { return static_cast<int>(rows.size()); }
};

}  // namespace store
