/*
 * Maps list-query columns and cells onto in-memory table columns and values. orm_column_type picks
 * a column type once per result column, and orm_cell then turns each QVariant cell into a value of
 * that type. It goes through orm_cell_text and the text readers orm_int, orm_bool and orm_float,
 * which never fail but fall back to 0. NULL and empty cells become an empty cell rather than a
 * zero value.
 */
#include "data/orm_cells.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "data/store/value_rules.h"
#include "data/text_routines.h"
#include "platform/decimal_digits.h"

namespace quote {

using memtable::ColumnType;

std::optional<ColumnType> orm_column_type(const QString& name, store::FieldKind kind, bool known,
                                         QStringView memo_name) {
  // An unknown column is forced to Text whatever kind was passed, so the memo-name test below
  // decides its type.
  if (!known) kind = store::FieldKind::Text;
  switch (kind) {
    case store::FieldKind::Text: {
      // The memo test applies to every Text column, known or not.
      const bool memo = name.startsWith(QLatin1String("m_")) || name == QLatin1String("Kom") ||
                        equal_ignoring_ascii_case(name, memo_name);
      return memo ? ColumnType::Memo : ColumnType::Text;
    }
    case store::FieldKind::Id:
    case store::FieldKind::Integer:
      return ColumnType::Integer;
    case store::FieldKind::Boolean:
      return ColumnType::Boolean;
    case store::FieldKind::Float:
      return ColumnType::Float;
    case store::FieldKind::DateTime:
    case store::FieldKind::ModTime:
      return ColumnType::DateTime;
    case store::FieldKind::Blob:
      return ColumnType::Blob;
    case store::FieldKind::Document:
      return std::nullopt;
  }
  return std::nullopt;
}

QString orm_cell_text(const QVariant& cell) {
  if (!cell.isValid() || cell.isNull()) return {};
  switch (cell.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
      return QString::number(cell.toLongLong());
    case QMetaType::Double:
      // QString::number ignores the locale and gives the shortest round-trip form, so 0.1 prints
      // as "0.1".
      return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
      return QString::fromUtf8(cell.toByteArray());
    default:
      return cell.toString();
  }
}

qint64 orm_int(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i].unicode() <= 0x20) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
    while (i < n && text[i] == u' ') ++i;
  }
  // The lowest value's magnitude is one above the highest value.
  constexpr quint64 kLowestMagnitude = static_cast<quint64>(std::numeric_limits<qint64>::max()) + 1;
  // With 2^63 as the cap, the magnitude can reach the one value that fits as a negative qint64 but
  // not as a positive one.
  const quint64 magnitude = platform::read_digits(text.mid(i), kLowestMagnitude);
  if (negative) {
    // Negating 2^63 as a qint64 would overflow, so the minimum is returned directly.
    if (magnitude == kLowestMagnitude) return std::numeric_limits<qint64>::min();
    return -static_cast<qint64>(magnitude);
  }
  // A positive magnitude of 2^63 is clamped: "9223372036854775808" gives 9223372036854775807.
  return static_cast<qint64>(std::min<quint64>(magnitude, std::numeric_limits<qint64>::max()));
}

bool orm_bool(QStringView text) { return orm_int(text) == 1; }

double orm_float(QStringView text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b].unicode() <= 0x20) ++b;
  while (e > b && text[e - 1].unicode() <= 0x20) --e;
  // Only a plus sign is dropped here, because from_chars accepts a leading minus but not a plus.
  if (b < e && text[b] == u'+') ++b;
  if (b == e) return 0;
  QByteArray ascii;
  ascii.reserve(e - b);
  for (qsizetype i = b; i < e; ++i) {
    const char16_t c = text[i].unicode();
    // A non-ASCII character cannot belong to a C number, so the whole value is 0 rather than a
    // parse of part of the text.
    if (c > 0x7F) return 0;
    ascii.append(static_cast<char>(c));
  }
  double value = 0;
  const char* first = ascii.constData();
  const char* last = first + ascii.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // A partial parse ("1.5x"), an out-of-range value ("1e999") and the inf or nan spellings all
  // give 0.
  if (ec != std::errc() || end != last || !std::isfinite(value)) return 0;
  return value;
}

memtable::Cell orm_cell(const QVariant& cell, ColumnType type, store::FieldKind kind) {
  if (!cell.isValid() || cell.isNull()) return std::nullopt;
  // Blob cells are judged by their bytes here and other cells by their text below, so an empty
  // string and an empty blob both give an empty cell.
  if (cell.typeId() == QMetaType::QByteArray && cell.toByteArray().isEmpty()) return std::nullopt;
  const QString text = orm_cell_text(cell);
  if (text.isEmpty() && cell.typeId() != QMetaType::QByteArray) return std::nullopt;
  switch (type) {
    case ColumnType::Text:
      // Text columns are cut to the table's text size; memo columns keep the whole text.
      return memtable::Value(memtable::cut_text(text, memtable::kTextSize));
    case ColumnType::Memo:
      return memtable::Value(text);
    case ColumnType::Integer:
      return memtable::Value(orm_int(text));
    case ColumnType::Boolean:
      return memtable::Value(orm_bool(text));
    case ColumnType::Float:
      // Numeric cells go straight to double without a round trip through their text.
      if (cell.typeId() == QMetaType::Double) return memtable::Value(cell.toDouble());
      if (cell.typeId() == QMetaType::LongLong) return memtable::Value(static_cast<double>(cell.toLongLong()));
      return memtable::Value(orm_float(text));
    case ColumnType::DateTime: {
      // ModTime columns hold an integer stamp and other date-times hold ISO text, hence the two
      // converters.
      const double serial = kind == store::FieldKind::ModTime ? store::mod_time_to_serial(orm_int(text))
                                                              : store::date_cell_to_serial(cell);
      if (!std::isfinite(serial) || !store::date_is_set(serial)) return std::nullopt;
      return memtable::Value(serial);
    }
    case ColumnType::Blob:
      // Byte cells keep their bytes; any other cell is stored as the UTF-8 of its text, so 42
      // becomes the bytes "42".
      return memtable::Value(cell.typeId() == QMetaType::QByteArray ? cell.toByteArray() : text.toUtf8());
  }
  return std::nullopt;
}

}  // namespace quote
