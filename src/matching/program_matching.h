#pragma once
#include <QString>
#include <functional>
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
// talking to the insurer tabs and reading the quote record `tt`;
// `vehicle_kind_value` is `get_rodzaj_poj` by insurer id. A vehicle chosen
// after the script went on is shown in the insurer table `ttu` at once.
namespace matching {

class ProgramMatching {
 public:
  ProgramMatching(portal::InsurerTabs& tabs, SlotTable& table, const MemTable& tt,
                  std::function<QString(int id)> vehicle_kind_value, MemTable& ttu);

  MatchingEngine& engine() { return engine_; }
  // The script command "set_auto" (slot n).
  void set_auto(int n) { engine_.set_auto_command(n); }

  // Lets the page bridge continue the matcher after each list and clear the
  // wait flag on a "none" answer.
  void attach_to(portal::BridgeMessages& bridge);

 private:
  ScriptPagePort page_;
  TtQuoteSource quote_;
  MatchingEngine engine_;
};

}  // namespace matching
