/*
 * Checks, loads and stores the phones' identifiers; slot n lives at array index n-1 and in the
 * option named by device_option_name(n).
 */
#include "scanning/device_identifiers.h"

#include "data/options/options.h"

namespace scanning {

// Only slots 1, 2 and 5 are checked, and an empty field is never an error: "ABC" marks slot 2 but
// not slot 3.
bool id_length_error(int slot, const QString& text) {
  const bool checked_slot = slot == 1 || slot == 2 || slot == 5;
  return checked_slot && !text.isEmpty() && text.size() != 10;
}

bool id_shows_error_icon(int slot, const QString& text) {
  return id_length_error(slot, text) || (!text.isEmpty() && !is_acceptable_device_id(text));
}

DeviceIdentifiers load_device_identifiers(const Options& opc) {
  DeviceIdentifiers ids;
  for (int slot = 1; slot <= kDeviceSlots; ++slot) ids[slot - 1] = opc.get_opc_str(device_option_name(slot), QString());
  return ids;
}

void store_device_identifiers(Options& opc, const DeviceIdentifiers& ids) {
  for (int slot = 1; slot <= kDeviceSlots; ++slot) opc.set_opc_str(device_option_name(slot), ids[slot - 1]);
  opc.zapisz_opc();
}

}  // namespace scanning
