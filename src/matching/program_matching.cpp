#include "matching/program_matching.h"

#include "portal/run/bridge_messages.h"
#include "portal/run/premiums.h"
#include "portal/run/run_slot.h"

namespace matching {

ProgramMatching::ProgramMatching(portal::InsurerTabs& tabs, SlotTable& table, const MemTable& tt,
                                 std::function<QString(int id)> vehicle_kind_value, MemTable& ttu)
    : page_(tabs), quote_(tt, std::move(vehicle_kind_value)), engine_(table, page_, quote_) {
  engine_.show_vehicle = [&table, &ttu](int n) { portal::write_vehicle_row(ttu, table.aa[n].id, table.aa[n].pojazd); };
}

void ProgramMatching::attach_to(portal::BridgeMessages& bridge) {
  bridge.hooks().set_auto = [this](int n) { engine_.set_auto(n); };
  bridge.hooks().clear_set_auto_wait = [this] { engine_.clear_set_auto_wait(); };
}

}  // namespace matching
