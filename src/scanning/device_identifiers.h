#pragma once
#include <QString>
#include <array>

#include "scanning/scan_commands.h"

class Options;

// The phones' identifiers as the identifiers dialog edits them.
namespace scanning {

using DeviceIdentifiers = std::array<QString, kDeviceSlots>;

// The length rule of slots 1, 2 and 5: a filled identifier there must have
// ten characters. It only marks the field; nothing is refused.
bool id_length_error(int slot, const QString& text);
// The field's error mark: the length rule, or an identifier the scanner
// service would never receive (see is_acceptable_device_id).
bool id_shows_error_icon(int slot, const QString& text);

DeviceIdentifiers load_device_identifiers(const Options& opc);
// Stores all six as typed, empty ones included, and saves the options.
void store_device_identifiers(Options& opc, const DeviceIdentifiers& ids);

}  // namespace scanning
