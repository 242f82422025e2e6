#pragma once
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// The record types of the four store files: one descriptor per table, its
// columns in declaration order. Besides building the tables, the descriptors
// let other code learn what kind of value a column holds from its name (the
// in-memory grids map query columns to kinds through them).
namespace store {

enum class FieldKind {
  Id,        // the row id every table has first
  Text,      // UTF-8 text
  Integer,   // 64-bit integer
  Boolean,   // 0 or 1; counts as true only when it is exactly 1
  Float,     // double
  DateTime,  // day serial in memory, ISO-8601 text in the file
  Document,  // JSON text (a variant document)
  Blob,      // raw bytes
  ModTime,   // modification time, set on every add and update
};

struct FieldDef {
  QString name;
  FieldKind kind;
};

struct RecordType {
  QString table;                 // "TU", "Dane", ...
  std::vector<FieldDef> fields;  // declaration order, without ID

  // Index into `fields` of the column named `name` (case-insensitive, as SQL
  // names are), -1 when the table has no such column. "ID" is not in `fields`.
  int field_index(QStringView name) const;
  const FieldDef* field(QStringView name) const;
  bool has_mod_time() const;
};

// The column declaration suffix of a kind, e.g. " TEXT COLLATE SYSTEMNOCASE".
QString ddl_suffix(FieldKind kind);
inline constexpr const char* kIdColumnDdl = "ID INTEGER PRIMARY KEY AUTOINCREMENT";

// "CREATE TABLE ..." for a record type.
QString create_table_sql(const RecordType& type);
// The column declaration used for ALTER TABLE ... ADD COLUMN.
QString column_sql(const FieldDef& field);

// Quotes an SQL identifier that comes from a descriptor.
QString quote_identifier(QStringView name);

// The six record types, one shared instance each.
const RecordType& TU();         // insurer definition ("serwery.db")
const RecordType& Dane();       // one saved quote
const RecordType& Pass();       // the agent's login to one insurer portal
const RecordType& Opcje();      // the named options document
const RecordType& AuthGroup();  // program user groups
const RecordType& AuthUser();   // program users

// Every record type above, for lookups by table name.
const QList<const RecordType*>& all_record_types();
const RecordType* find_record_type(QStringView table);

// The kind of a result column named `column` among `types` (the first that has
// it). "ID" is FieldKind::Id for any type. False when none of them has it.
bool column_kind(const QList<const RecordType*>& types, QStringView column, FieldKind* kind);

}  // namespace store
