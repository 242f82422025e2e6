#pragma once
#include <QString>
#include <array>

class Options;

// The phones' identifiers as the identifiers dialog edits them.
namespace scanning {

inline constexpr int kIdentifierSlots = 6;
using DeviceIdentifiers = std::array<QString, kIdentifierSlots>;

// "aztec1_" to "aztec6_" for slots 1 to 6.
QString identifier_option_name(int slot);

// The length rule of slots 1, 2 and 5: a filled identifier there must have
// ten characters. It only marks the field; nothing is refused.
bool id_length_error(int slot, const QString& text);
// The field's error mark: the length rule, or characters other than ASCII
// letters and digits, which the scanner service never receives.
bool id_shows_error_icon(int slot, const QString& text);

DeviceIdentifiers load_device_identifiers(const Options& opc);
// Stores all six as typed, empty ones included, and saves the options.
void store_device_identifiers(Options& opc, const DeviceIdentifiers& ids);

}  // namespace scanning
