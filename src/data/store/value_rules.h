#pragma once
#include <QVariant>
#include <QtGlobal>

// The two reading rules every store reader relies on, and the conversions of
// the time columns for code that reads raw cells (list queries).
namespace store {

// A Boolean column holds 0 or 1; only exactly 1 counts as true.
inline bool stored_bool(qint64 value) { return value == 1; }

// A date-time counts as set only above 100 days after 1899-12-30; 0 and other
// small values mean "no date".
inline bool date_is_set(double serial) { return serial > 100; }

// The modification time stamp written now into the INTEGER column `Time`:
// the local wall clock in the ORM's packed form (see mod_time.h).
qint64 mod_time_now();
// A stamp of either form (packed, or Unix seconds of earlier stores) as a
// local wall-clock day serial; 0 for 0 and for an unreadable stamp.
double mod_time_to_serial(qint64 stamp);

// A date-time cell as a list query returns it (ISO-8601 text; a number is
// taken as a serial already; NULL, empty or unreadable text give 0).
double date_cell_to_serial(const QVariant& cell);

}  // namespace store
