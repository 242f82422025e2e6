#pragma once
#include <QDateTime>
#include <QtGlobal>

// The modification time stamp of the `Time` columns, in the packed form the
// ORM writes: the wall-clock fields of one moment as bit fields of a single
// integer, from the lowest bits up
//   second (6 bits), minute (6), hour (5), day - 1 (5), month - 1 (4), year.
// So 2024-05-06 07:08:09 is 135845802505. The fields are the local wall
// clock; no zone is kept.
namespace store::mod_time {

// The stamp of a wall-clock moment (to the second); 0 for an invalid one or a
// year outside 1000..9999, whose stamp would not be told from Unix seconds.
qint64 pack(const QDateTime& wall_clock);

// The wall-clock moment of a packed stamp; invalid when a field is out of
// range (month 13, 31 February, hour 24, ...).
QDateTime unpack(qint64 stamp);

// Stores written by earlier builds hold Unix seconds in the same column.
// The two never meet: Unix seconds of any moment before the year 4096 are
// below 1000 << 26 (and below 64 << 26 until 2106), while a packed stamp of
// the year 1000 or later is at least that. A stamp is read as packed when
// its year field is 1000 or more, else as Unix seconds (shown in local time).
bool is_packed(qint64 stamp);

// Either form as a local wall-clock moment, marked UTC so that no zone rule
// shifts it again; invalid for 0 and for an unreadable stamp.
QDateTime wall_clock(qint64 stamp);

}  // namespace store::mod_time
