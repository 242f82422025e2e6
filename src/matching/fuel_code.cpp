/*
 * Translates one of five fuel names into a portal's fuel code through a fixed table. The insurer's
 * row is found by its exact name, and the fuel's position in kFuelNames picks the column.
 */
#include "matching/fuel_code.h"

#include <array>

#include "matching/match_text.h"

namespace matching {

namespace {

struct InsurerFuelCodes {
  const char* insurer;
  // Codes for benzyna, benzyna/gaz, benzyna/elektryczny, diesel, elektryczny;
  // nullptr where the portal has no code of its own.
  std::array<const char*, 5> codes;
};

constexpr std::array<const char*, 5> kFuelNames = {"benzyna", "benzyna/gaz", "benzyna/elektryczny", "diesel",
                                                   "elektryczny"};

const std::array<InsurerFuelCodes, 7> kCodes = {{
    {"AXA", {"E", "G", "H", "O", "V"}},
    {"Wiener", {"2", "6", "3", "8", "10"}},
    {"Warta", {"Benzyna", nullptr, "Hybryda benzyna-elektr.", "Olej napędowy", nullptr}},
    {"TUW",
     {"eurotax.txttabel.00100001", "eurotax.txttabel.00100006", "eurotax.txttabel.00100013",
      "eurotax.txttabel.00100003", "eurotax.txttabel.00100004"}},
    {"Link4", {"1", "3", "999", "2", "4"}},
    {"Allianz", {"BG", "BG_LPG", nullptr, "DIESEL", "ELECT"}},
    {"ErgoHestia/MTU", {"Benzyna", "Gaz", "Benzyna", "Diesel", "Elektryczny"}},
}};

}  // namespace

QString fuel_code(const QString& fuel, const QString& insurer) {
  const QString name = ascii_lower(fuel);
  for (const InsurerFuelCodes& row : kCodes) {
    if (insurer != QString::fromUtf8(row.insurer)) continue;
    // A null code lets the search fall through, so Warta's benzyna/gaz comes back as the fuel text
    // itself.
    for (std::size_t i = 0; i < kFuelNames.size(); ++i) {
      if (name == QLatin1String(kFuelNames[i]) && row.codes[i] != nullptr) return QString::fromUtf8(row.codes[i]);
    }
  }
  // The caller's text is returned, not the lowered one: "Diesel" for an unknown insurer stays
  // "Diesel".
  return fuel;
}

}  // namespace matching
