#pragma once
#include <memory>

#include "data/memtable/memtable_fwd.h"
#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "matching/vehicle_quote.h"

struct SlotTable;
namespace portal {
class BridgeMessages;
class InsurerTabs;
}  // namespace portal

// The matching as the program runs it: the engine on the run's slot table,
// talking to the insurer tabs and reading the quote record `tt`.
namespace matching {

class ProgramMatching {
 public:
  ProgramMatching(portal::InsurerTabs& tabs, SlotTable& table, const MemTable& tt)
      : page_(tabs), quote_(tt), engine_(table, page_, quote_) {}

  MatchingEngine& engine() { return engine_; }
  // `set_auto` (slot n): the entry for the script command and the bridge.
  void set_auto(int n) { engine_.set_auto(n); }

  // Lets the page bridge continue the matcher after each list and clear the
  // wait flag on a "none" answer.
  void attach_to(portal::BridgeMessages& bridge);

 private:
  ScriptPagePort page_;
  TtQuoteSource quote_;
  MatchingEngine engine_;
};

}  // namespace matching
