/*
 * Keeps a table as a column layout plus rows of optional variant values. cell_for converts
 * incoming QVariants by column type, and the typed getters read cells back, falling back to empty
 * values. Every change is announced to registered observers. Row inserts, removals and cell writes
 * send fine-grained notices, while layout changes, open, close, clear and swaps run under
 * ResetGuard, whose batch depth folds nested guards into one about-to-reset/reset pair. After
 * set_columns the table must be opened before rows can be added or written.
 */
#include "data/memtable/memtable.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "data/date_serial.h"
#include "data/text_routines.h"

namespace memtable {

namespace {

// Integer QMetaType ids read exactly through toLongLong; Bool is left out so each column type can
// give it its own meaning.
bool is_whole_number_type(int type_id) {
  switch (type_id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

bool is_floating_type(int type_id) { return type_id == QMetaType::Double || type_id == QMetaType::Float; }

// A number typed as text, C locale, blanks around it allowed.
std::optional<double> text_to_double(const QString& text) {
  // Fails when the trimmed text is not a complete C-locale number, and also when the parsed result
  // is not finite.
  bool ok = false;
  const double d = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<qint64> text_to_int(const QString& text) {
  // Only integral text passes, so "12.5" or "1e3" gives nullopt and the cell becomes null rather
  // than truncated.
  bool ok = false;
  const qint64 v = QLocale::c().toLongLong(text.trimmed(), &ok);
  if (!ok) return std::nullopt;
  return v;
}

// cell() returns a reference, so out-of-range reads need a null that lives on; the static is built
// once on first use.
const Cell& null_cell() {
  static const Cell none;
  return none;
}

}  // namespace

QString cut_text(const QString& text, int size) {
  // A size of 0 or less means no limit. Example: size 3, text "ab" plus a surrogate pair (4
  // units): unit 3 is the high surrogate, so n drops to 2 and "ab" comes back.
  if (size <= 0 || text.size() <= size) return text;
  qsizetype n = size;
  if (text.at(n - 1).isHighSurrogate()) --n;
  return text.left(n);
}

Cell cell_for(const Column& column, const QVariant& value) {
  // Null in gives null out for every type; each case below also turns unreadable input into null
  // rather than a default.
  if (!value.isValid() || value.isNull()) return std::nullopt;
  const int t = value.typeId();
  switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo: {
      QString s;
      // Bytes are read as UTF-8 and floats in the shortest round-trip form, so 0.1 stays "0.1".
      if (t == QMetaType::QByteArray)
        s = QString::fromUtf8(value.toByteArray());
      else if (is_floating_type(t))
        s = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
      else
        s = value.toString();
      // Only Text is cut; Memo keeps the whole string.
      if (column.type == ColumnType::Text) s = cut_text(s, column.size);
      return Value(s);
    }
    case ColumnType::Integer: {
      if (t == QMetaType::Bool) return Value(qint64(value.toBool() ? 1 : 0));
      if (is_whole_number_type(t)) return Value(value.toLongLong());
      if (is_floating_type(t)) {
        const double d = value.toDouble();
        // Values at or beyond about 9.2e18 would overflow the cast, so they become null; the rest
        // truncate toward zero, 2.9 to 2 and -2.9 to -2.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
        return Value(static_cast<qint64>(std::trunc(d)));
      }
      // Anything else goes through its text form: "42 " reads as 42, while "4.5" or "abc" gives
      // null.
      if (auto v = text_to_int(value.toString())) return Value(*v);
      return std::nullopt;
    }
    case ColumnType::Boolean: {
      if (t == QMetaType::Bool) return Value(value.toBool());
      // Stored Booleans count as true only when they are exactly 1.
      if (is_whole_number_type(t)) return Value(value.toLongLong() == 1);
      // Floats too count as true only at exactly 1.0, so 0.999 and 2.0 are false.
      if (is_floating_type(t)) return Value(value.toDouble() == 1.0);
      // Text "1" is true, "0" or "7" false, non-integer text null.
      if (auto v = text_to_int(value.toString())) return Value(*v == 1);
      return std::nullopt;
    }
    case ColumnType::Float: {
      if (t == QMetaType::Bool) return Value(value.toBool() ? 1.0 : 0.0);
      if (is_whole_number_type(t)) return Value(static_cast<double>(value.toLongLong()));
      if (is_floating_type(t)) {
        const double d = value.toDouble();
        // Refusing NaN and infinities keeps every Float cell finite.
        if (!std::isfinite(d)) return std::nullopt;
        return Value(d);
      }
      if (auto v = text_to_double(value.toString())) return Value(*v);
      return std::nullopt;
    }
    case ColumnType::DateTime: {
      // Dates become day serials; an invalid one is null, never serial 0.
      if (t == QMetaType::QDate) {
        const QDate d = value.toDate();
        return d.isValid() ? Cell(Value(to_serial(d))) : std::nullopt;
      }
      if (t == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? Cell(Value(to_serial(d))) : std::nullopt;
      }
      // A number is already a serial and is kept as it is, so 45000.5 stays 45000.5.
      if (is_whole_number_type(t) || is_floating_type(t)) {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return Value(d);
      }
      // ISO date-time is tried before ISO date, so text with a time keeps its fraction and a bare
      // date gives a whole-day serial.
      const QString s = value.toString().trimmed();
      const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
      if (dt.isValid()) return Value(to_serial(dt));
      const QDate d = QDate::fromString(s, Qt::ISODate);
      if (d.isValid()) return Value(to_serial(d));
      return std::nullopt;
    }
    case ColumnType::Blob:
      // Non-byte values are stored as the UTF-8 of their text, so a valid non-null input never
      // gives a null Blob.
      if (t == QMetaType::QByteArray) return Value(value.toByteArray());
      return Value(value.toString().toUtf8());
  }
  return std::nullopt;
}

QVariant to_variant(const Cell& cell) {
  if (!cell) return {};
  // The variant's type follows the alternative held in the cell, not the column's type.
  return std::visit([](const auto& v) { return QVariant::fromValue(v); }, *cell);
}

// ---------------------------------------------------------------- MemTable

MemTable::~MemTable() {
  // The loop runs over a copy so an observer may remove itself from within its call.
  const std::vector<Observer*> copy = observers_;
  for (Observer* o : copy) o->table_destroyed();
}

// Observers and batch depth keep their defaults, so a copy starts with no views and no open batch.
MemTable::MemTable(const MemTable& other)
    : columns_(other.columns_), rows_(other.rows_), open_(other.open_) {}

MemTable& MemTable::operator=(const MemTable& other) {
  if (this == &other) return *this;
  ResetGuard guard(*this);
  columns_ = other.columns_;
  rows_ = other.rows_;
  open_ = other.open_;
  return *this;
}

int MemTable::column_index(QStringView name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (equal_ignoring_ascii_case(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

const Column* MemTable::column(QStringView name) const {
  const int i = column_index(name);
  return i < 0 ? nullptr : &columns_[static_cast<size_t>(i)];
}

bool MemTable::set_columns(std::vector<Column> columns) {
  // Everything happens under one guard, so views see a single reset. Each name is checked against
  // the columns already pushed, so "A" then "a" keeps only the first and returns false.
  ResetGuard guard(*this);
  open_ = false;
  rows_.clear();
  columns_.clear();
  bool all = true;
  for (Column& c : columns) {
    if (column_index(c.name) >= 0) {
      all = false;
      continue;
    }
    // A text size of 0 or less becomes 250; other types get 0, so size matters only for Text.
    if (c.type == ColumnType::Text && c.size <= 0) c.size = kTextSize;
    if (c.type != ColumnType::Text) c.size = 0;
    columns_.push_back(std::move(c));
  }
  return all;
}

void MemTable::open() {
  if (open_) return;
  ResetGuard guard(*this);
  open_ = true;
}

void MemTable::close() {
  // A closed table is always empty; only an open one, or one with rows, needs a reset.
  if (!open_ && rows_.empty()) return;
  ResetGuard guard(*this);
  open_ = false;
  rows_.clear();
}

int MemTable::append_row() {
  if (!open_) return -1;
  const int row = row_count();
  // The notices bracket the change, so a model can announce the row before it exists; the new row
  // gets one null cell per column.
  notify([row](Observer* o) { o->rows_about_to_insert(row, row); });
  rows_.emplace_back(columns_.size());
  notify([](Observer* o) { o->rows_inserted(); });
  return row;
}

bool MemTable::remove_row(int row) {
  if (!open_ || row < 0 || row >= row_count()) return false;
  notify([row](Observer* o) { o->rows_about_to_remove(row, row); });
  rows_.erase(rows_.begin() + row);
  notify([](Observer* o) { o->rows_removed(); });
  return true;
}

void MemTable::clear_rows() {
  // An empty table sends no reset; otherwise views get one reset instead of a removal per row.
  if (rows_.empty()) return;
  ResetGuard guard(*this);
  rows_.clear();
}

const Cell& MemTable::cell(int row, int column) const {
  // Bad indexes read as null, which covers the -1 column_index gives for an unknown name.
  if (row < 0 || row >= row_count() || column < 0 || column >= column_count()) return null_cell();
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool MemTable::is_null(int row, QStringView name) const { return is_null(row, column_index(name)); }

QVariant MemTable::value(int row, QStringView name) const { return value(row, column_index(name)); }

bool MemTable::set_cell(int row, int column, Cell cell) {
  if (!open_ || row < 0 || row >= row_count() || column < 0 || column >= column_count()) return false;
  // The cell is stored as given; set_value is the path that converts by column type.
  rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(cell);
  notify([row, column](Observer* o) { o->value_changed(row, column); });
  return true;
}

bool MemTable::set_value(int row, int column, const QVariant& value) {
  if (column < 0 || column >= column_count()) return false;
  // The column is checked here because cell_for needs its type; row and open state are left to
  // set_cell.
  return set_cell(row, column, cell_for(columns_[static_cast<size_t>(column)], value));
}

bool MemTable::set_value(int row, QStringView name, const QVariant& value) {
  return set_value(row, column_index(name), value);
}

QString MemTable::text(int row, QStringView name) const {
  const QVariant v = value(row, name);
  if (!v.isValid()) return {};
  // Mirrors cell_for: bytes as UTF-8 and doubles in shortest form, so Float 0.1 reads back as
  // "0.1".
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  return v.toString();
}

qint64 MemTable::integer(int row, QStringView name) const {
  const Cell& c = cell(row, column_index(name));
  if (!c) return 0;
  if (auto* i = std::get_if<qint64>(&*c)) return *i;
  if (auto* b = std::get_if<bool>(&*c)) return *b ? 1 : 0;
  // Doubles truncate toward zero, and those too large or not finite read as 0; text uses
  // cell_for's integer parse, 0 when unreadable.
  if (auto* d = std::get_if<double>(&*c)) return std::isfinite(*d) && std::fabs(*d) < 9.2e18 ? qint64(*d) : 0;
  if (auto* s = std::get_if<QString>(&*c)) return text_to_int(*s).value_or(0);
  return 0;
}

bool MemTable::boolean(int row, QStringView name) const {
  const Cell& c = cell(row, column_index(name));
  if (!c) return false;
  if (auto* b = std::get_if<bool>(&*c)) return *b;
  // Other alternatives go through integer(), so only a value equal to 1 is true; 2 or "yes" reads
  // false.
  return integer(row, name) == 1;
}

double MemTable::number(int row, QStringView name) const {
  const Cell& c = cell(row, column_index(name));
  if (!c) return 0;
  if (auto* d = std::get_if<double>(&*c)) return *d;
  if (auto* i = std::get_if<qint64>(&*c)) return static_cast<double>(*i);
  if (auto* b = std::get_if<bool>(&*c)) return *b ? 1 : 0;
  if (auto* s = std::get_if<QString>(&*c)) return text_to_double(*s).value_or(0);
  return 0;
}

QByteArray MemTable::blob(int row, QStringView name) const {
  const Cell& c = cell(row, column_index(name));
  if (!c) return {};
  if (auto* b = std::get_if<QByteArray>(&*c)) return *b;
  // Other cells fall back to the UTF-8 of text(), so a Float 1.5 gives the bytes "1.5".
  return text(row, name).toUtf8();
}

void MemTable::take_contents_of(MemTable& other) {
  // One guard per table, so both sides' observers each see one reset; load_query_result uses this
  // to replace a shown table with one built aside.
  ResetGuard mine(*this);
  ResetGuard theirs(other);
  // Only data moves; each table keeps its observers and batch depth.
  std::swap(columns_, other.columns_);
  std::swap(rows_, other.rows_);
  std::swap(open_, other.open_);
}

void MemTable::add_observer(Observer* observer) {
  // Null and already registered observers are ignored, so each one hears a notice once.
  if (!observer) return;
  for (Observer* o : observers_)
    if (o == observer) return;
  observers_.push_back(observer);
}

void MemTable::remove_observer(Observer* observer) {
  std::erase(observers_, observer);
}

void MemTable::begin_batch() {
  // notify checks quiet() before the depth rises, so the outermost begin is still heard and inner
  // ones are silent.
  if (batch_depth_ == 0) notify([](Observer* o) { o->table_about_to_reset(); });
  ++batch_depth_;
}

void MemTable::end_batch() {
  if (batch_depth_ == 0) return;
  // An unmatched end is ignored; the depth reaches 0 before notify, so table_reset is heard.
  if (--batch_depth_ == 0) notify([](Observer* o) { o->table_reset(); });
}

// The RAII pairing ends the batch even when the guarded scope throws.
MemTable::ResetGuard::ResetGuard(MemTable& table) : table_(table) { table_.begin_batch(); }
MemTable::ResetGuard::~ResetGuard() { table_.end_batch(); }

}  // namespace memtable
