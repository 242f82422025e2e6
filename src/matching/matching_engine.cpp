/*
 * Drives one slot's matcher and carries out its page actions. `set_auto` checks that the tab and a
 * matcher exist, builds a `MatchContext` holding a copy of the quote's vehicle, and calls `run`
 * again while it returns GoBack. Each context action logs and forwards to `PagePort` with the
 * slot's browser id. `request` tags the request and marks the slot Waiting. The ending methods
 * update the slot's `MatchRecord` and the single `set_auto_wait_` flag, which all slots share.
 */
#include "matching/matching_engine.h"

#include <QLoggingCategory>

#include "matching/page_port.h"
#include "portal/slots/bridge_tag.h"
#include "portal/slots/slot_timer.h"

// With QtInfoMsg as the threshold, the qCDebug lines of this file stay silent unless debug output
// for the category is enabled.
Q_LOGGING_CATEGORY(lcMatching, "velmaro.matching", QtInfoMsg)

namespace matching {

MatchingEngine::MatchingEngine(SlotTable& table, PagePort& page, const QuoteSource& quote)
    : table_(table), page_(page), quote_(quote) {
  // The default switches on the slot's own timer and does nothing when the slot has none.
  switch_timer_on = [this](int n) {
    const std::shared_ptr<SlotTimer>& timer = table_.aa[n].t;
    if (timer) timer->set_enabled(true);
  };
}

const MatchRecord& MatchingEngine::record(int n) const {
  static const MatchRecord none;
  // Out-of-range slots get one shared record that always reads NotStarted; `records_[0]` is never
  // used.
  if (n < 1 || n > kMaxSlots) return none;
  return records_[n];
}

void MatchingEngine::set_auto(int n) {
  if (n < 1 || n > kMaxSlots) return;
  // Rounds 0 to 2048 each run the matcher, so a matcher that goes back 2049 times in a row stops
  // on the next round.
  for (int round = 0;; ++round) {
    aa_rec& slot = table_.aa[n];
    // The tab may have closed while the portal was answering: look it up on every entry.
    if (!page_.has_browser(slot.id)) return;
    // With no `find_matcher` or an unknown name, the call returns silently and leaves the record
    // as it was.
    const Matcher* matcher = find_matcher ? find_matcher(slot.ozn) : nullptr;
    if (matcher == nullptr) return;
    // The context is built before the round check so that `stop` has a slot to end.
    MatchContext ctx(*this, n, slot, quote_.vehicle());
    if (round > kMaxGoBackRounds) {
      ctx.stop("going back does not end");
      return;
    }
    // Step 0 means a fresh match, so the previous outcome, `vehicle_written` and `script_resumed`
    // are all cleared.
    if (slot.match_step == 0) records_[n] = MatchRecord{};
    qCDebug(lcMatching) << "slot" << n << slot.ozn << "step" << slot.match_step;
    if (matcher->run(ctx) != StepEnd::GoBack) return;
    qCDebug(lcMatching) << "slot" << n << "goes back to step" << slot.match_step;
  }
}

void MatchingEngine::set_auto_command(int n) {
  if (n < 1 || n > kMaxSlots) return;
  // Clearing `script_resumed` lets `release_script` switch the timer on again in this run.
  records_[n].script_resumed = false;
  set_auto(n);
}

void MatchContext::request(ListRequest request) {
  // The tag is "msg_" n "_" kind "_" step, which routes the answer back to this slot at
  // `request.step`.
  request.tag = portal::msg_tag(n, request.kind, QString::number(request.step));
  engine_.set_auto_wait_ = true;
  engine_.records_[n].outcome = MatchOutcome::Waiting;
  qCDebug(lcMatching) << "slot" << n << "requests" << request.kind << "from" << request.target << request.items;
  engine_.page_.request_list(slot.id, request);
}

void MatchContext::set_value(const QString& selector, const QString& value) {
  qCDebug(lcMatching) << "slot" << n << "sets" << selector << "to" << value;
  engine_.page_.set_value(slot.id, selector, value);
}

void MatchContext::set_value_id(const QString& element_id, const QString& value) {
  qCDebug(lcMatching) << "slot" << n << "sets #" << element_id << "to" << value;
  engine_.page_.set_value_id(slot.id, element_id, value);
}

void MatchContext::set_option(const QString& selector, const QString& value) {
  qCDebug(lcMatching) << "slot" << n << "writes option" << value << "into" << selector;
  engine_.page_.set_option(slot.id, selector, value);
}

void MatchContext::click(const QString& selector) {
  qCDebug(lcMatching) << "slot" << n << "clicks" << selector;
  engine_.page_.click(slot.id, selector);
}

void MatchContext::click_id(const QString& element_id) {
  qCDebug(lcMatching) << "slot" << n << "clicks #" << element_id;
  engine_.page_.click_id(slot.id, element_id);
}

void MatchContext::select_index(const QString& attribute, const QString& value, int index) {
  qCDebug(lcMatching) << "slot" << n << "selects option" << index << "of" << attribute << value;
  engine_.page_.select_index(slot.id, attribute, value, index);
}

void MatchContext::mousedown(const QString& selector) {
  qCDebug(lcMatching) << "slot" << n << "presses the mouse on" << selector;
  engine_.page_.mousedown(slot.id, selector);
}

void MatchContext::scroll_to_end(const QString& selector) {
  qCDebug(lcMatching) << "slot" << n << "scrolls" << selector;
  engine_.page_.scroll_to_end(slot.id, selector);
}

void MatchContext::search_pick(const QString& box, const QString& item, const QString& value) {
  qCDebug(lcMatching) << "slot" << n << "picks" << item << "in" << box;
  engine_.page_.search_pick(slot.id, box, item, value);
}

void MatchContext::focus_browser() { engine_.page_.focus_browser(slot.id); }

void MatchContext::write_vehicle(const QString& pojazd) {
  slot.pojazd = pojazd;
  engine_.records_[n].vehicle_written = true;
  qCDebug(lcMatching) << "slot" << n << "vehicle:" << pojazd;
}

void MatchContext::resume_script() {
  engine_.records_[n].script_resumed = true;
  qCDebug(lcMatching) << "slot" << n << "script resumes";
  if (engine_.switch_timer_on) engine_.switch_timer_on(n);
}

// Ending only clears the wait flag and records the outcome; the vehicle and the script are handled
// by the callers.
void MatchContext::end(MatchOutcome outcome, const char* why) {
  engine_.set_auto_wait_ = false;
  engine_.records_[n].outcome = outcome;
  qCDebug(lcMatching) << "slot" << n << (outcome == MatchOutcome::Finished ? "finished:" : "stopped:") << why;
}

// `pojazd` is written before the timer is switched on, so the resumed script already sees the
// vehicle.
void MatchContext::finish(const QString& pojazd) {
  write_vehicle(pojazd);
  end(MatchOutcome::Finished, "vehicle chosen");
  resume_script();
}

void MatchContext::stop(const char* why) { end(MatchOutcome::Stopped, why); }

void MatchContext::clear_wait() { engine_.set_auto_wait_ = false; }

void MatchContext::release_script() {
  if (!engine_.records_[n].script_resumed) resume_script();
}

void MatchContext::finish_after_release(const QString& pojazd) {
  // Whether the script was released is read first, because `resume_script` would set the flag.
  const bool released = engine_.records_[n].script_resumed;
  write_vehicle(pojazd);
  end(MatchOutcome::Finished, "vehicle chosen");
  if (!released) {
    resume_script();
    return;
  }
  // Once the script has been released, its timer is left alone and the row is updated through
  // `show_vehicle` when it is set.
  if (engine_.show_vehicle) engine_.show_vehicle(n);
}

QString MatchContext::vehicle_kind_value() const { return engine_.quote_.vehicle_kind_value(slot.id); }

}  // namespace matching
