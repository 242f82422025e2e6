#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// The vehicle kinds of the quote record: codes 1..24 with their names, and
// the order in which the grid's drop-down lists them.
namespace quote {

inline constexpr int kVehicleKindCount = 24;

// The name of a kind code; empty below 1 and above 24.
QString vehicle_type_name(qint64 code);

// The codes in drop-down order: 1-16, 20, 21, 17, 18, 22, 23, 19, 24.
const std::array<int, kVehicleKindCount>& vehicle_kind_combo_order();

}  // namespace quote
