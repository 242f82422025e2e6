#pragma once
#include <map>
#include <memory>
#include <vector>

#include "floor_model.h"
#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "matching/vehicle_quote.h"
#include "portal/run/vehicle_matcher.h"

namespace quote_run_bench {

// The matchers' list reads of one run, per slot: for every `set_auto`, the
// read delay of each list request in order, split where the matcher let the
// script go on.
class MatcherReads {
 public:
  void hand_over(int n) { by_slot_[n].emplace_back(); }
  void read(int n, int delay_ms);
  void released(int n);
  std::vector<HandOver> hand_overs(int n) const;

 private:
  struct Recording {
    HandOver reads;
    bool released = false;
  };
  std::map<int, std::vector<Recording>> by_slot_;
};

// The ms a list request waits in the page before it reads: its delay as the
// page code takes it (plain digits, else the reader's default); the readers
// without a timer read at once.
int read_delay_ms(const matching::ListRequest& request);

// The program's matching (the same engine on the same page commands, the
// chosen vehicle shown the same way), with every list request and every
// switch of the slot timer recorded on the way. What the page sees does not
// change.
class RecordedMatching : public portal::VehicleMatcher {
 public:
  RecordedMatching(const portal::VehicleMatcherContext& context, MatcherReads& reads);
  ~RecordedMatching() override;

  void set_auto_command(int n) override;
  void set_auto(int n) override { engine_.set_auto(n); }
  void clear_set_auto_wait() override { engine_.clear_set_auto_wait(); }

 private:
  class RecordingPort;

  std::unique_ptr<RecordingPort> page_;
  matching::TtQuoteSource quote_;
  matching::MatchingEngine engine_;
  MatcherReads& reads_;
};

}  // namespace quote_run_bench
