#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include "data/store/record_types.h"

namespace store {

class Statement;

// One row of a record type: its ID and one value per column, in declaration
// order. In memory a value is QString (text, document), qint64 (integer,
// Boolean, modification time), double (float, date-time as a day serial) or
// QByteArray (blob). Unknown column names read as the kind's empty value and
// are refused by the setters.
class Record {
 public:
  explicit Record(const RecordType& type);

  const RecordType& type() const { return *type_; }
  qint64 id() const { return id_; }
  void set_id(qint64 id) { id_ = id; }

  int size() const { return static_cast<int>(values_.size()); }
  const QVariant& value(int index) const { return values_[index]; }
  QVariant value(QStringView name) const;
  // Stores `value` converted to the column's in-memory type.
  bool set_value(int index, const QVariant& value);
  bool set(QStringView name, const QVariant& value);

  // Typed reads with the store's reading rules.
  QString text(QStringView name) const;
  qint64 integer(QStringView name) const;
  bool boolean(QStringView name) const;   // true only when the stored value is 1
  double number(QStringView name) const;
  double date(QStringView name) const;    // day serial, 0 when not stored
  bool date_set(QStringView name) const;  // date above 100
  QByteArray blob(QStringView name) const;
  QString document_text(QStringView name) const;
  QJsonObject document(QStringView name) const;  // empty when not a JSON object

  // Typed writes; set_boolean writes 0 or 1.
  bool set_text(QStringView name, const QString& value) { return set(name, value); }
  bool set_integer(QStringView name, qint64 value) { return set(name, QVariant::fromValue(value)); }
  bool set_boolean(QStringView name, bool value) { return set(name, QVariant::fromValue<qint64>(value ? 1 : 0)); }
  bool set_number(QStringView name, double value) { return set(name, value); }
  bool set_date(QStringView name, double serial) { return set(name, serial); }
  bool set_blob(QStringView name, const QByteArray& value) { return set(name, value); }
  bool set_document(QStringView name, const QJsonObject& value);

  bool operator==(const Record& other) const;

 private:
  const RecordType* type_;
  qint64 id_ = 0;
  QVector<QVariant> values_;
};

// The empty in-memory value of a kind.
QVariant empty_value(FieldKind kind);
// `value` converted to the in-memory type of a kind.
QVariant memory_value(FieldKind kind, const QVariant& value);
// The value to bind when writing an in-memory value of a kind (date-times
// become ISO-8601 text, the zero date the empty text).
QVariant storage_value(FieldKind kind, const QVariant& value);
// Column `column` of the current row of `stmt`, read as a value of `kind`.
QVariant read_value(const Statement& stmt, int column, FieldKind kind);

}  // namespace store
