#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

#include "data/memtable/memtable.h"
#include "data/store/record_types.h"

// How a list query's columns and cells become an in-memory table's columns
// and values. Column types come from the record types by name; cells come as
// the engine stored them and are read by the rules the stored data follow.
namespace quote {

// The table column a result column gets; nullopt for kinds no grid shows
// (documents). `known` false means a column no record type names (an
// expression or an alias of nothing): it is untyped text. Untyped text is a
// 250-unit text column, or memo when the name begins with "m_", is "Kom"
// (both case-sensitive) or is `memo_name` in any ASCII case ("opis" for the
// stores' queries; the invoice list's document column is "dok").
std::optional<memtable::ColumnType> orm_column_type(const QString& name, store::FieldKind kind, bool known,
                                                    QStringView memo_name = u"opis");

// The cell as text: integers and floats in C notation, blobs as UTF-8, NULL empty.
QString orm_cell_text(const QVariant& cell);

// Leading characters up to U+0020 skipped, an optional sign (blanks after it
// skipped), then the digits up to the first non-digit; 0 without a digit.
// "12abc" is 12, "- 5" is -5, "3.7" is 3. Saturates at the 64-bit limits.
qint64 orm_int(QStringView text);
// True only when orm_int is exactly 1 ("2" is false, "01" true).
bool orm_bool(QStringView text);
// The decimal number the whole text spells (C notation, blanks around it
// allowed); 0 for anything else. Never depends on the process locale.
double orm_float(QStringView text);

// The value a cell gives a column of `type` (the record kind `kind` tells how
// dates are kept): nullopt when the cell is NULL or empty, and for a date-time
// that is not above 100 days.
memtable::Cell orm_cell(const QVariant& cell, memtable::ColumnType type, store::FieldKind kind);

}  // namespace quote
