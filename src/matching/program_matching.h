#pragma once
#include <memory>

#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "matching/vehicle_quote.h"
#include "portal/run/vehicle_matcher.h"

// The matching as the program runs it: the engine on the run's slot table,
// talking to the insurer tabs and reading the quote record. A vehicle chosen
// after the script went on is shown in the insurer table at once.
namespace matching {

class ProgramMatching : public portal::VehicleMatcher {
 public:
  explicit ProgramMatching(const portal::VehicleMatcherContext& context);
  ~ProgramMatching() override;

  // The run's way to build it (a portal::VehicleMatcherFactory).
  static std::unique_ptr<portal::VehicleMatcher> make(const portal::VehicleMatcherContext& context);

  MatchingEngine& engine() { return engine_; }
  void set_auto_command(int n) override { engine_.set_auto_command(n); }
  void set_auto(int n) override { engine_.set_auto(n); }
  void clear_set_auto_wait() override { engine_.clear_set_auto_wait(); }

 protected:
  // The same matching talking to the page through `page` (a port that also
  // watches what is asked of the page, for measuring).
  ProgramMatching(const portal::VehicleMatcherContext& context, std::unique_ptr<ScriptPagePort> page);

 private:
  std::unique_ptr<ScriptPagePort> page_;
  TtQuoteSource quote_;
  MatchingEngine engine_;
};

}  // namespace matching
