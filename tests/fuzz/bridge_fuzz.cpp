// The page bridge: any page may call myextension.sendresulttobrowser with any
// tag and value. Input: tag U+0000 value.
#include "fuzz_input.h"
#include "portal/run/bridge_messages.h"
#include "portal/slots/run_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is split at the first U+0000 into the tag and a value that may be empty.
  const QStringList parts = fuzz::parts_of(fuzz::text_of(data, size), 2);
  const QString& tag = parts[0];
  const QString& value = parts[1];

  const portal::BridgeTag parsed = portal::parse_bridge_tag(tag);
  // Whatever the tag parser returns as a slot number must lie in 0..999999999.
  if (parsed.n && (*parsed.n < 0 || *parsed.n > 999999999)) fuzz::broken("slot number out of the digits' range");

  // The table is static and reused across inputs, and its slot count is set to the last slot on
  // every run.
  static SlotTable table;
  table.ile_aa = portal::kLastSlot;
  // Both values of the elsewhere flag are tried. Each effect must name slot 0 or the slot number
  // the tag itself carries.
  for (bool elsewhere : {false, true}) {
    const portal::BridgeEffects effects = portal::apply_bridge_message(table, tag, value, elsewhere);
    if (effects.slot < 0 || effects.slot > portal::kLastSlot) fuzz::broken("effect names no slot");
    if (effects.slot != 0 && (!parsed.n || *parsed.n != effects.slot)) fuzz::broken("effect for another slot");
  }
  return 0;
}
