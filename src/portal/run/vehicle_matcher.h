#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "data/memtable/memtable_fwd.h"

struct SlotTable;

namespace portal {

class InsurerTabs;

// The vehicle catalogue matching as the quote run drives it: a script's
// "set_auto" hands the slot's tab over, and every list or answer the page
// sends back lets it go on.
class VehicleMatcher {
 public:
  virtual ~VehicleMatcher() = default;
  // The script command "set_auto" for slot `n`.
  virtual void set_auto_command(int n) = 0;
  // The page answered a request of the matcher for slot `n`.
  virtual void set_auto(int n) = 0;
  // A list request found no element on the page.
  virtual void clear_set_auto_wait() = 0;
};

// What a matcher works on: the run's tabs and slot table, the quote record
// `tt`, the insurer table `ttu` (a vehicle chosen late is shown there) and
// the portal's value of the quote's vehicle kind by insurer id.
struct VehicleMatcherContext {
  InsurerTabs& tabs;
  SlotTable& table;
  const MemTable& tt;
  MemTable& ttu;
  std::function<QString(int id)> vehicle_kind_value;
};

// Builds the run's matcher once the run has its slot table. The matching
// layer sits above the run, so the run is handed the way to make one.
using VehicleMatcherFactory = std::function<std::unique_ptr<VehicleMatcher>(const VehicleMatcherContext&)>;

}  // namespace portal
