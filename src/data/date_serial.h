#pragma once
#include <QDate>
#include <QDateTime>

// Dates travel through the program as a day serial: a double counting days
// since 1899-12-30, the fraction being the time of day. Stores, quote records
// and portal texts all use it, and 0 means "no date".

// The serial of a calendar date; an invalid date gives 0.
double to_serial(const QDate& date);

// The serial of a date and time, taken from its own wall-clock fields
// (no time-zone conversion); an invalid value gives 0.
double to_serial(const QDateTime& date_time);

// The calendar date of a serial: its whole-day part, truncated toward zero.
// A serial that is not finite or lies outside the years 1..9999 gives an
// invalid QDate.
QDate from_serial(double serial);

// The date and time of a serial, to the millisecond. Before 1899-12-30 the
// fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00),
// as the serial format defines it. Out of range gives an invalid QDateTime.
QDateTime datetime_from_serial(double serial);
