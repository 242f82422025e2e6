/*
 * Records, per slot, the read delay of each list request and when the slot timer is switched on.
 * set_auto_command opens a recording, request_list adds to the newest one, and the wrapped
 * switch_timer_on hook marks it released so later reads go to the after-release list.
 */
#include "recorded_matching.h"

#include "matching/matching_scripts.h"
#include "portal/slots/run_slot.h"

namespace quote_run_bench {

void MatcherReads::read(int n, int delay_ms) {
  auto it = by_slot_.find(n);
  // Reads for a slot with no set_auto yet are dropped.
  if (it == by_slot_.end() || it->second.empty()) return;
  Recording& r = it->second.back();
  (r.released ? r.reads.reads_after_release_ms : r.reads.reads_before_release_ms).push_back(delay_ms);
}

void MatcherReads::released(int n) {
  auto it = by_slot_.find(n);
  if (it != by_slot_.end() && !it->second.empty()) it->second.back().released = true;
}

std::vector<HandOver> MatcherReads::hand_overs(int n) const {
  std::vector<HandOver> result;
  const auto it = by_slot_.find(n);
  if (it == by_slot_.end()) return result;
  for (const Recording& r : it->second) result.push_back(r.reads);
  return result;
}

int read_delay_ms(const matching::ListRequest& request) {
  using Reader = matching::ListRequest::Reader;
  // Timed readers fall back to 500 ms for Options and 1000 ms otherwise when the request's delay
  // is not plain digits.
  if (request.reader == Reader::OptionsAtOnce || request.reader == Reader::ElementValue) return 0;
  const QString fallback = request.reader == Reader::Options ? QStringLiteral("500") : QStringLiteral("1000");
  return matching::scripts::delay_or_default(request.delay, fallback).toInt();
}

// The program's page port with the list requests recorded by slot.
class RecordedMatching::RecordingPort : public matching::ScriptPagePort {
 public:
  RecordingPort(portal::InsurerTabs& tabs, SlotTable& table, MatcherReads& reads)
      : ScriptPagePort(tabs), table_(table), reads_(reads) {}

  void request_list(int id, const matching::ListRequest& request) override {
    // An id that maps to slot 0 is not recorded; the request goes on to the page unchanged either
    // way.
    if (const int n = table_.aa_by_id(id)) reads_.read(n, read_delay_ms(request));
    ScriptPagePort::request_list(id, request);
  }

 private:
  SlotTable& table_;
  MatcherReads& reads_;
};

RecordedMatching::RecordedMatching(const portal::VehicleMatcherContext& context, MatcherReads& reads)
    : ProgramMatching(context, std::make_unique<RecordingPort>(context.tabs, context.table, reads)), reads_(reads) {
  matching::MatchingEngine& matcher = engine();
  // The engine's own hook is kept and called after the release is noted, so the switch itself is
  // unchanged.
  const std::function<void(int)> switch_on = matcher.switch_timer_on;
  matcher.switch_timer_on = [this, switch_on](int n) {
    reads_.released(n);
    if (switch_on) switch_on(n);
  };
}

RecordedMatching::~RecordedMatching() = default;

void RecordedMatching::set_auto_command(int n) {
  // The recording is opened before the base call, so list requests made during it land in the new
  // recording.
  reads_.hand_over(n);
  ProgramMatching::set_auto_command(n);
}

}  // namespace quote_run_bench
