/*
 * Builds the engine on the run's context. The page port is either made here or passed in by a
 * derived class, and the quote is read from the context's record. The hook set here writes a newly
 * chosen vehicle into the insurer table at once.
 */
#include "matching/program_matching.h"

#include "portal/run/premiums.h"
#include "portal/slots/run_slot.h"

namespace matching {

ProgramMatching::ProgramMatching(const portal::VehicleMatcherContext& context)
    : ProgramMatching(context, std::make_unique<ScriptPagePort>(context.tabs)) {}

// The order of the members matters: page_ and quote_ are declared before engine_, so they exist
// before the engine gets a reference to them.
ProgramMatching::ProgramMatching(const portal::VehicleMatcherContext& context, std::unique_ptr<ScriptPagePort> page)
    : page_(std::move(page)), quote_(context.tt, context.vehicle_kind_value), engine_(context.table, *page_, quote_) {
  SlotTable& table = context.table;
  MemTable& ttu = context.ttu;
  // The lambda keeps references to the context's table and ttu, so both must live as long as this
  // matcher.
  engine_.show_vehicle = [&table, &ttu](int n) { portal::write_vehicle_row(ttu, table.aa[n].id, table.aa[n].pojazd); };
}

ProgramMatching::~ProgramMatching() = default;

std::unique_ptr<portal::VehicleMatcher> ProgramMatching::make(const portal::VehicleMatcherContext& context) {
  return std::make_unique<ProgramMatching>(context);
}

}  // namespace matching
