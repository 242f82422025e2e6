#include "matching/matching_engine.h"

#include <QLoggingCategory>

#include "matching/page_port.h"
#include "portal/run/bridge_messages.h"
#include "portal/script/slot_timer.h"

Q_LOGGING_CATEGORY(lcMatching, "velmaro.matching", QtInfoMsg)

namespace matching {

namespace {

// A list request answered under "msg_" n "_" kind "_" step; no delay means 500 ms.
ListRequest list_request(int n, ListRequest::Finder finder, const QString& target, const QString& kind, int step,
                         const QString& delay) {
  ListRequest request;
  request.finder = finder;
  request.target = target;
  request.kind = kind;
  request.step = step;
  request.delay = delay.isEmpty() ? QStringLiteral("500") : delay;
  request.tag = portal::msg_tag(n, kind, QString::number(step));
  return request;
}

}  // namespace

MatchingEngine::MatchingEngine(SlotTable& table, PagePort& page, const QuoteSource& quote)
    : table_(table), page_(page), quote_(quote) {
  outcomes_.fill(MatchOutcome::NotStarted);
  switch_timer_on = [this](int n) {
    const std::shared_ptr<SlotTimer>& timer = table_.aa[n].t;
    if (timer) timer->set_enabled(true);
  };
}

MatchOutcome MatchingEngine::outcome(int n) const {
  if (n < 1 || n > kMaxSlots) return MatchOutcome::NotStarted;
  return outcomes_[n];
}

void MatchingEngine::set_auto(int n) {
  if (n < 1 || n > kMaxSlots) return;
  for (int round = 0;; ++round) {
    aa_rec& slot = table_.aa[n];
    // The tab may have closed while the portal was answering: look it up on every entry.
    if (!page_.has_browser(slot.id)) return;
    const Matcher* matcher = find_matcher ? find_matcher(slot.ozn) : nullptr;
    if (matcher == nullptr) return;
    MatchContext ctx(*this, n, slot, quote_.vehicle());
    if (round > kMaxGoBackRounds) {
      ctx.stop("going back does not end");
      return;
    }
    if (slot.step == 0) outcomes_[n] = MatchOutcome::NotStarted;
    qCDebug(lcMatching) << "slot" << n << slot.ozn << "step" << slot.step;
    if (matcher->run(ctx) != StepEnd::GoBack) return;
    qCDebug(lcMatching) << "slot" << n << "goes back to step" << slot.step;
  }
}

void MatchContext::request_list(const QString& selector, const QString& kind, int step, const QString& delay) {
  send_list_request(list_request(n, ListRequest::Finder::Selector, selector, kind, step, delay));
}

void MatchContext::request_list_id(const QString& element_id, const QString& kind, int step,
                                   const QString& delay) {
  send_list_request(list_request(n, ListRequest::Finder::ElementId, element_id, kind, step, delay));
}

void MatchContext::request_list_attr(const QString& attribute, const QString& value, const QString& kind, int step,
                                     const QString& delay) {
  ListRequest request = list_request(n, ListRequest::Finder::Attribute, attribute, kind, step, delay);
  request.attribute_value = value;
  send_list_request(request);
}

void MatchContext::send_list_request(const ListRequest& request) {
  engine_.set_auto_wait_ = true;
  engine_.outcomes_[n] = MatchOutcome::Waiting;
  qCDebug(lcMatching) << "slot" << n << "requests" << request.kind << "from" << request.target;
  engine_.page_.request_list(slot.id, request);
}

void MatchContext::set_value(const QString& selector, const QString& value) {
  qCDebug(lcMatching) << "slot" << n << "sets" << selector << "to" << value;
  engine_.page_.set_value(slot.id, selector, value);
}

void MatchContext::set_value_id(const QString& element_id, const QString& value) {
  engine_.page_.set_value_id(slot.id, element_id, value);
}

void MatchContext::set_option(const QString& selector, const QString& value) {
  engine_.page_.set_option(slot.id, selector, value);
}

void MatchContext::click(const QString& selector) { engine_.page_.click(slot.id, selector); }

void MatchContext::search_pick(const QString& box, const QString& item, const QString& value) {
  engine_.page_.search_pick(slot.id, box, item, value);
}

void MatchContext::finish(const QString& pojazd) {
  slot.pojazd = pojazd;
  engine_.set_auto_wait_ = false;
  engine_.outcomes_[n] = MatchOutcome::Finished;
  qCDebug(lcMatching) << "slot" << n << "finished:" << pojazd;
  if (engine_.switch_timer_on) engine_.switch_timer_on(n);
}

void MatchContext::stop(const char* why) {
  engine_.set_auto_wait_ = false;
  engine_.outcomes_[n] = MatchOutcome::Stopped;
  qCDebug(lcMatching) << "slot" << n << "stopped:" << why;
}

void MatchContext::clear_wait() { engine_.set_auto_wait_ = false; }

}  // namespace matching
