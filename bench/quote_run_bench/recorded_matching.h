#pragma once
#include <map>
#include <memory>
#include <vector>

#include "floor_model.h"
#include "matching/program_matching.h"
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

// The program's matching, with every list request and every switch of the
// slot timer recorded on the way. What the page sees does not change.
class RecordedMatching : public matching::ProgramMatching {
 public:
  RecordedMatching(const portal::VehicleMatcherContext& context, MatcherReads& reads);
  ~RecordedMatching() override;

  void set_auto_command(int n) override;

 private:
  class RecordingPort;
  MatcherReads& reads_;
};

}  // namespace quote_run_bench
