/*
 * Converts field values between their forms in memory, in storage and in SQLite result rows, and
 * keeps a Record's values in its type's field order. memory_value is the single normaliser:
 * set_value, and through it set, pass every value through it, and storage_value builds on it.
 * read_value reads a statement column straight into the memory form. The ID is kept apart from the
 * field values and is reached through the name "ID" in any letter case.
 */
#include "data/store/record.h"

#include <QJsonDocument>
#include <sqlite3.h>

#include "data/store/serial_time.h"
#include "data/store/sqlite_handles.h"
#include "data/store/value_rules.h"

namespace store {

QVariant empty_value(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text:
    case FieldKind::Document:
      return QVariant(QString());
    case FieldKind::Id:
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::ModTime:
      return QVariant::fromValue<qint64>(0);
    case FieldKind::Float:
    case FieldKind::DateTime:
      return QVariant(0.0);
    case FieldKind::Blob:
      return QVariant(QByteArray());
  }
  return {};
}

QVariant memory_value(FieldKind kind, const QVariant& value) {
  // NULL or invalid input becomes the kind's empty value, so a field slot never holds an invalid
  // QVariant.
  if (!value.isValid() || value.isNull()) return empty_value(kind);
  switch (kind) {
    case FieldKind::Text:
      return QVariant(value.toString());
    case FieldKind::Document:
      // A JSON object is stored as compact text; any other value is kept as its text without being
      // checked as JSON.
      if (value.typeId() == QMetaType::QJsonObject)
        return QVariant(QString::fromUtf8(QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact)));
      return QVariant(value.toString());
    case FieldKind::Id:
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::ModTime:
      return QVariant::fromValue<qint64>(value.toLongLong());
    case FieldKind::Float:
      return QVariant(value.toDouble());
    case FieldKind::DateTime:
      // Date-times are held as serial doubles: ISO text and QDateTime are converted, and anything
      // else is read as a number.
      if (value.typeId() == QMetaType::QString) return QVariant(serial_time::from_iso_text(value.toString()));
      if (value.typeId() == QMetaType::QDateTime) return QVariant(serial_time::from_datetime(value.toDateTime()));
      return QVariant(value.toDouble());
    case FieldKind::Blob:
      return QVariant(value.toByteArray());
  }
  return {};
}

QVariant storage_value(FieldKind kind, const QVariant& value) {
  const QVariant v = memory_value(kind, value);
  // Only date-times differ in storage, where the serial goes back to ISO text.
  if (kind == FieldKind::DateTime) return QVariant(serial_time::to_iso_text(v.toDouble()));
  return v;
}

QVariant read_value(const Statement& stmt, int column, FieldKind kind) {
  if (stmt.column_is_null(column)) return empty_value(kind);
  switch (kind) {
    case FieldKind::Text:
    case FieldKind::Document:
      return QVariant(stmt.column_text(column));
    case FieldKind::Id:
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::ModTime:
      return QVariant::fromValue<qint64>(stmt.column_int64(column));
    case FieldKind::Float:
      return QVariant(stmt.column_double(column));
    case FieldKind::DateTime:
      // The cell is read as whatever the engine stored and then converted to a serial.
      return QVariant(date_cell_to_serial(stmt.column_value(column)));
    case FieldKind::Blob:
      return QVariant(stmt.column_blob(column));
  }
  return {};
}

Record::Record(const RecordType& type) : type_(&type) {
  values_.reserve(static_cast<int>(type.fields.size()));
  // Each field starts at its kind's empty value, one slot per field in the type's order.
  for (const FieldDef& f : type.fields) values_.push_back(empty_value(f.kind));
}

QVariant Record::value(QStringView name) const {
  // The ID is not a field slot; "ID" in any letter case reaches id_.
  if (name.compare(u"ID", Qt::CaseInsensitive) == 0) return QVariant::fromValue(id_);
  const int i = type_->field_index(name);
  // An unknown name gives an invalid QVariant, so text() returns "" and integer() returns 0.
  return i < 0 ? QVariant() : values_[i];
}

bool Record::set_value(int index, const QVariant& value) {
  // For an index out of range the record is left unchanged.
  if (index < 0 || index >= values_.size()) return false;
  values_[index] = memory_value(type_->fields[static_cast<size_t>(index)].kind, value);
  return true;
}

bool Record::set(QStringView name, const QVariant& value) {
  if (name.compare(u"ID", Qt::CaseInsensitive) == 0) {
    id_ = value.toLongLong();
    return true;
  }
  return set_value(type_->field_index(name), value);
}

QString Record::text(QStringView name) const { return value(name).toString(); }
qint64 Record::integer(QStringView name) const { return value(name).toLongLong(); }
bool Record::boolean(QStringView name) const { return stored_bool(value(name).toLongLong()); }
double Record::number(QStringView name) const { return value(name).toDouble(); }
double Record::date(QStringView name) const { return value(name).toDouble(); }
bool Record::date_set(QStringView name) const { return date_is_set(date(name)); }
QByteArray Record::blob(QStringView name) const { return value(name).toByteArray(); }
QString Record::document_text(QStringView name) const { return value(name).toString(); }

QJsonObject Record::document(QStringView name) const {
  const QJsonDocument doc = QJsonDocument::fromJson(document_text(name).toUtf8());
  // Broken text, or text that is not a JSON object, gives an empty object.
  return doc.isObject() ? doc.object() : QJsonObject();
}

bool Record::set_document(QStringView name, const QJsonObject& value) {
  return set(name, QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
}

bool Record::operator==(const Record& other) const {
  // Types are compared by address, so two records are equal only when they were built from the
  // same RecordType object.
  return type_ == other.type_ && id_ == other.id_ && values_ == other.values_;
}

}  // namespace store
