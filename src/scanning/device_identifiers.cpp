#include "scanning/device_identifiers.h"

#include "data/options/options.h"

namespace scanning {

namespace {

bool is_ascii_letters_and_digits(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))) return false;
  }
  return true;
}

}  // namespace

QString identifier_option_name(int slot) { return QStringLiteral("aztec%1_").arg(slot); }

bool id_length_error(int slot, const QString& text) {
  const bool checked_slot = slot == 1 || slot == 2 || slot == 5;
  return checked_slot && !text.isEmpty() && text.size() != 10;
}

bool id_shows_error_icon(int slot, const QString& text) {
  return id_length_error(slot, text) || !is_ascii_letters_and_digits(text);
}

DeviceIdentifiers load_device_identifiers(const Options& opc) {
  DeviceIdentifiers ids;
  for (int slot = 1; slot <= kIdentifierSlots; ++slot)
    ids[slot - 1] = opc.get_opc_str(identifier_option_name(slot), QString());
  return ids;
}

void store_device_identifiers(Options& opc, const DeviceIdentifiers& ids) {
  for (int slot = 1; slot <= kIdentifierSlots; ++slot) opc.set_opc_str(identifier_option_name(slot), ids[slot - 1]);
  opc.zapisz_opc();
}

}  // namespace scanning
