#pragma once
#include <QtGlobal>

#include "data/memtable/memtable_fwd.h"

// Engine power in kW and in KM (metric horsepower). One value is derived from
// the other only when the agent edits one of them in the grid; loading,
// saving, intake and scanning never convert, so a saved pair such as 77.2 kW
// and 105 KM stays as it was.
namespace quote {

// KM per kW, kept in extended precision.
inline constexpr long double kKmPerKw = 1.359621617L;

// Nearest whole number; an exact half goes to the even neighbour.
long double round_half_even(long double x);

double km_from_kw(double kw);  // kW × factor, rounded
double kw_from_km(double km);  // KM ÷ factor, rounded

enum class PowerColumn { Kw, Km };

// After the agent changed `changed` in the quote: writes the other power
// column from it (a null source counts as 0). False when the quote is not
// ready.
bool convert_power(MemTable& tt, PowerColumn changed);

}  // namespace quote
