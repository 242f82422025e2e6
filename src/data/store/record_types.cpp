/*
 * Holds the table descriptors and builds SQL from them. Each descriptor is made once by a
 * function-local static and handed out by reference, so other code compares descriptors by address
 * (the store's table list does), and a copy counts as a different descriptor. Column lookups go by
 * name without letter case, and the first match wins. The DDL is built from the same field order
 * and kinds that records use.
 */
#include "data/store/record_types.h"

namespace store {

// Linear scan in declaration order: if two names differ only in letter case, the first one wins.
int RecordType::field_index(QStringView name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (QStringView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

const FieldDef* RecordType::field(QStringView name) const {
  const int i = field_index(name);
  return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
}

bool RecordType::has_mod_time() const {
  for (const FieldDef& f : fields)
    if (f.kind == FieldKind::ModTime) return true;
  return false;
}

// Text and DateTime columns name collations that are not built into the engine, so a connection
// must have them registered before it reads or sorts such a table.
QString ddl_suffix(FieldKind kind) {
  switch (kind) {
    case FieldKind::Id:
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::ModTime:
      return QStringLiteral(" INTEGER");
    case FieldKind::Text:
      return QStringLiteral(" TEXT COLLATE SYSTEMNOCASE");
    case FieldKind::Float:
      return QStringLiteral(" FLOAT");
    case FieldKind::DateTime:
      return QStringLiteral(" TEXT COLLATE ISO8601");
    case FieldKind::Document:
      return QStringLiteral(" TEXT COLLATE BINARY");
    case FieldKind::Blob:
      return QStringLiteral(" BLOB");
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return QStringLiteral(" TEXT");
}

// Wraps the name in double quotes and doubles each quote inside it, so a"b becomes "a""b" and the
// name can never end the identifier early.
QString quote_identifier(QStringView name) {
  QString out = QStringLiteral("\"");
  for (QChar c : name) {
    if (c == u'"') out += u'"';
    out += c;
  }
  out += u'"';
  return out;
}

QString column_sql(const FieldDef& field) { return quote_identifier(field.name) + ddl_suffix(field.kind); }

// The ID column comes first, then the fields in declaration order: for fields a and b this gives
// CREATE TABLE "T"(ID INTEGER PRIMARY KEY AUTOINCREMENT, "a" ..., "b" ...).
QString create_table_sql(const RecordType& type) {
  QString sql = QStringLiteral("CREATE TABLE ") + quote_identifier(type.table) + QStringLiteral("(") +
                QLatin1String(kIdColumnDdl);
  for (const FieldDef& f : type.fields) sql += QStringLiteral(", ") + column_sql(f);
  sql += QStringLiteral(")");
  return sql;
}

namespace {

using K = FieldKind;

// Field order fixes each value's index in a Record. Reads name their columns, so an existing file
// need not match this order. A renamed field is treated as a new column to add, and the old column
// stays in the file.
RecordType make_tu() {
  return {QStringLiteral("TU"),
          {{"Time", K::ModTime},
           {"nazwa", K::Text},
           {"adres", K::Text},
           {"logo", K::Blob},
           {"tak", K::Boolean},
           {"Uwagi", K::Text},
           {"Sek", K::Text},
           {"widoczne", K::Boolean},
           {"wait", K::Float},
           {"Slownik_poj", K::Text},
           {"Wymagane", K::Text},
           {"oc", K::Float},
           {"pojazd", K::Text},
           {"Params", K::Text}}};
}

RecordType make_dane() {
  return {QStringLiteral("Dane"),
          {{"Time", K::ModTime},
           {"nazwisko", K::Text},
           {"imie", K::Text},
           {"kod", K::Text},
           {"miasto", K::Text},
           {"pesel", K::Text},
           {"data_od", K::DateTime},
           {"rodzaj_poj", K::Integer},
           {"nr_rej", K::Text},
           {"marka", K::Text},
           {"model", K::Text},
           {"rok_prod", K::Integer},
           {"data1_rej", K::DateTime},
           {"nazwa", K::Text},
           {"data_wpr", K::DateTime},
           {"paliwo", K::Text},
           {"pojemnosc", K::Integer},
           {"drzwi", K::Integer},
           {"wersja", K::Text},
           {"przebieg", K::Text},
           {"mockw", K::Float},
           {"mockm", K::Float},
           {"zzagranicy", K::Boolean},
           {"kier_prawa", K::Boolean},
           {"przebieg2", K::Integer},
           {"data_pj", K::DateTime},
           {"lata_oc", K::Integer},
           {"szkody_oc", K::Integer},
           {"szkody_oc1", K::Integer},
           {"liczba_miejsc", K::Integer},
           {"vin", K::Text},
           {"data_badan", K::DateTime},
           {"Inne", K::Document}}};
}

RecordType make_pass() {
  return {QStringLiteral("Pass"),
          {{"idtu", K::Integer}, {"User", K::Text}, {"Pass", K::Text}, {"Wait", K::Integer}}};
}

RecordType make_opcje() {
  return {QStringLiteral("Opcje"), {{"Nazwa", K::Text}, {"Opc", K::Document}}};
}

RecordType make_auth_group() {
  return {QStringLiteral("AuthGroup"),
          {{"Ident", K::Text}, {"SessionTimeout", K::Integer}, {"AccessRights", K::Text}}};
}

RecordType make_auth_user() {
  return {QStringLiteral("AuthUser"),
          {{"LogonName", K::Text},
           {"DisplayName", K::Text},
           {"PasswordHashHexa", K::Text},
           {"GroupRights", K::Integer},
           {"Data", K::Blob}}};
}

}  // namespace

// Built on the first call, once even when several threads make that call, as the language requires
// for local statics. It stays at one address for the whole run.
const RecordType& TU() {
  static const RecordType t = make_tu();
  return t;
}
const RecordType& Dane() {
  static const RecordType t = make_dane();
  return t;
}
const RecordType& Pass() {
  static const RecordType t = make_pass();
  return t;
}
const RecordType& Opcje() {
  static const RecordType t = make_opcje();
  return t;
}
const RecordType& AuthGroup() {
  static const RecordType t = make_auth_group();
  return t;
}
const RecordType& AuthUser() {
  static const RecordType t = make_auth_user();
  return t;
}

// This order decides which type find_record_type returns when two table names differ only in
// letter case.
const QList<const RecordType*>& all_record_types() {
  static const QList<const RecordType*> all{&TU(), &Dane(), &Pass(), &Opcje(), &AuthGroup(), &AuthUser()};
  return all;
}

const RecordType* find_record_type(QStringView table) {
  for (const RecordType* t : all_record_types())
    if (QStringView(t->table).compare(table, Qt::CaseInsensitive) == 0) return t;
  return nullptr;
}

// ID and RowID match before any descriptor is looked at, so they are Id kind even when types is
// empty. Null entries are skipped, and kind may be null when only the yes/no answer is wanted.
bool column_kind(const QList<const RecordType*>& types, QStringView column, FieldKind* kind) {
  if (column.compare(u"ID", Qt::CaseInsensitive) == 0 ||
      column.compare(u"RowID", Qt::CaseInsensitive) == 0) {
    if (kind) *kind = FieldKind::Id;
    return true;
  }
  for (const RecordType* t : types) {
    if (!t) continue;
    if (const FieldDef* f = t->field(column)) {
      if (kind) *kind = f->kind;
      return true;
    }
  }
  return false;
}

}  // namespace store
