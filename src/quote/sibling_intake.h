#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "data/memtable/memtable_fwd.h"

// The client the sibling agency program sends: one text of 45 fields
// separated by "|", turned into the quote record. The rules are its own (no
// defaults of a fresh quote, its own kind, power and fuel readings) and are
// kept apart from the certificate scanner's, which fills the same record
// differently.
namespace quote {

inline constexpr int kIntakeFieldCount = 45;
// The tag of both messages of the exchange; a message with another tag is ignored.
inline constexpr quint64 kIntakeTag = 1;

// The 45 fields, taken from the front with take_token at "|": a field keeps
// blanks just before its closing "|" and loses those just after the one
// before it; the first field keeps its leading blanks. Missing fields are empty.
QStringList split_fields(const QString& text);

// The value of a text that is optional leading blanks, an optional sign and
// decimal digits with nothing after them, within 32 bits; nullopt otherwise
// ("2015 " and "2015r" are not whole integers, "+2015" is).
std::optional<int> whole_integer(const QString& text);

// The vehicle-kind code 1..24 of a kind's description: after a full Unicode
// lower-casing, "osobow" gives 1, "ciężarow" 3, else the first kind (in code
// order) whose lower-cased name contains the text's first six characters;
// nothing found, or an empty text, gives 1.
int vehicle_type_code(const QString& text);

struct MakeModel {
  QString marka;
  QString model;
};
// Make up to the first blank, the rest (trimmed) the model; a make of "ALFA"
// or "ASTON" (ASCII case ignored) takes the next word too ("ALFA ROMEO").
MakeModel split_make_model(const QString& text);

struct Power {
  double kw = 0;
  double km = 0;
};
// The leading digits are KM when the text holds "km" (ASCII case ignored),
// else kW; the other power is derived and rounded. No digits give 0 and 0.
Power parse_power(const QString& text);

// One of the five fuel names for a fuel description, or the text unchanged
// when no rule fits (tested on the ASCII upper-case text, in this order:
// BENZ and GAZ, BENZ and ELE, BENZ or PB, DIE or OLEJ, ELE).
QString paliwo_z_opisu(const QString& text);

// Column of the quote record and the value it gets, in writing order. A
// column that is not listed is null in the new record.
using ColumnValues = QList<QPair<QString, QVariant>>;

// The quote record's values for the client text, with `today` for the start
// of the policy. Empty texts are left null.
ColumnValues intake_values(const QString& text, const QDate& today);

// The values a copy-data message carries (UTF-16LE, half its byte count in
// characters); nullopt for a message with another tag.
std::optional<ColumnValues> intake_from_copy_data(quint64 dw_data, const QByteArray& data, const QDate& today);

// Replaces the quote record by a new one holding `values` (every other column
// null), seen by the views as one reset. False, and nothing done, when the
// quote record is not ready.
bool apply_intake(MemTable& tt, const ColumnValues& values);

// A copy-data message for the main window: a client from the sibling program
// replaces the quote record, whether it was asked for or not. False when
// the message was ignored.
bool WMCopyData(MemTable& tt, quint64 dw_data, const QByteArray& data, const QDate& today = QDate::currentDate());

}  // namespace quote
