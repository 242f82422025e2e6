#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "data/memtable/memtable_fwd.h"

// How the fields of a scanned registration certificate (the decoder's
// "<Name>value" list) become the quote record.
namespace scanning {

// The vehicle kind in words: the last row of the kind table whose text occurs
// in the lower-cased "Rodzaj_pojazdu" of `fields`, else the kind the
// two-digit code `its_code` stands for, else empty.
QString map_vehicle_kind(const QString& its_code, const QString& fields);

// The quote's kind code of a kind in words: "osobowy" 1, "ciężarowy" 3,
// "autobus" 20; nothing for any other kind.
std::optional<qint64> quote_kind_code(const QString& kind);

// The quote's fuel name for the certificate's fuel code (P.3): "D..." diesel,
// else with "LPG" petrol and gas, else "EE" alone electric, else "EE" beside
// "P" petrol-electric hybrid, else petrol.
QString fuel_from_certificate(const QString& p3);

// Starts a fresh quote (zeruj_tt with `today`) and writes the certificate's
// fields into it; views see one reset. False, and the quote untouched, when
// the quote record is not ready.
bool write_certificate_into_quote(const QString& fields, MemTable& tt, const QDate& today = QDate::currentDate());

}  // namespace scanning
