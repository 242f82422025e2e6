/*
 * Maps the vehicle kind codes 1 to 24 to their Polish names and gives the fixed order in which the
 * drop-down lists them.
 */
#include "quote/vehicle_kinds.h"

namespace quote {

QString vehicle_type_name(qint64 code) {
  static const char* const kNames[kVehicleKindCount] = {
      "osobowy",
      "terenowy",
      "ciężarowy do 3,5t",
      "ciężarowy pow. 3,5t",
      "samochód kempingowy",
      "przyczepa kempingowa",
      "przyczepa do 400kg",
      "przyczepa do 401-750kg",
      "przyczepa powyżej 750kg",
      "ciągnik rolniczy",
      "przyczepa rolnicza",
      "ciągnik siodłowy/balastowy",
      "naczepa",
      "motocykl do 50cm3",
      "motocykl powyżej 50cm3",
      "quad",
      "wózek inwalidzki",
      "wózek widłowy",
      "inny pojazd wolnobieżny",
      "autobus",
      "mikrobus",
      "wolnobieżna maszyna budowlana",
      "wolnobieżna maszyna rolnicza",
      "samochód specjalny nie służący do przewozu osób i towarów",
  };
  // Codes count from 1: code 1 reads kNames[0], "osobowy", and code 24 the last entry, while zero,
  // negative codes and codes above 24 give an empty string.
  if (code < 1 || code > kVehicleKindCount) return {};
  return QString::fromUtf8(kNames[code - 1]);
}

const std::array<int, kVehicleKindCount>& vehicle_kind_combo_order() {
  // Each code from 1 to 24 appears exactly once; 20 and 21 come before 17, 18 and 19.
  static const std::array<int, kVehicleKindCount> kOrder = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                            13, 14, 15, 16, 20, 21, 17, 18, 22, 23, 19, 24};
  return kOrder;
}

}  // namespace quote
