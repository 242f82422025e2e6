/*
 * Rereads every slot's premium from its page and then writes all results again. `btn_refrClick`
 * turns the slot table into a plan of page readings, counts each one as sent in the slot's
 * `refresh_reads` and arms the timer. `Timer_wpisz_ocTimer` then writes everything, or holds while
 * readings are unanswered, with `holding_` and `hold_until_ms_` carrying that hold across ticks.
 * `answer_came` ends a hold early once the last reading is in.
 */
#include "portal/run/refresh.h"

#include <algorithm>

#include "portal/insurer_tabs.h"
#include "portal/run/bridge_messages.h"
#include "portal/script/page_commands.h"
#include "portal/run/premiums.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"

namespace portal {

QString refresh_tag(int variant, int slot, int id) {
  // Any variant other than 2 or 3 takes the first premium's tag.
  const char* kind = variant == 3 ? "w3oc" : variant == 2 ? "w2oc" : "woc";
  return msg_tag(slot, QLatin1String(kind), QString::number(id));
}

QString refresh_script(const QString& selector, const QString& tag) {
  // The same reading code as the script's own premium commands, under the refresh's tag.
  return page_commands::skladka_oc(selector, tag).value(0);
}

std::vector<RefreshRead> refresh_plan(const SlotTable& table, const std::function<bool(int id)>& has_browser) {
  std::vector<RefreshRead> plan;
  // The table is 1-based; the clamp keeps a larger `ile_aa` from going past `kMaxSlots`.
  const int last = std::min(table.ile_aa, kMaxSlots);
  for (int n = 1; n <= last; ++n) {
    const aa_rec& slot = table.aa[n];
    const QString selectors[] = {slot.skladka_oc, slot.skladka2_oc, slot.skladka3_oc};
    for (int variant = 1; variant <= 3; ++variant) {
      const QString& selector = selectors[variant - 1];
      if (selector.isEmpty()) continue;
      // An empty `has_browser` skips no slot. A slot with only `skladka_oc` and `skladka3_oc` set
      // gives two reads, variants 1 and 3.
      if (has_browser && !has_browser(slot.id)) continue;
      plan.push_back({n, slot.id, refresh_script(selector, refresh_tag(variant, n, slot.id)), variant});
    }
  }
  return plan;
}

void rewrite_all(SlotTable& table, InsurerTabs& tabs, ResultsView& view) {
  const int last = std::min(table.ile_aa, kMaxSlots);
  for (int n = 1; n <= last; ++n) wstaw_kwota_oc(table, n, tabs, view);
}

PremiumRefresh::PremiumRefresh(SlotTable& table, InsurerTabs& tabs, ResultsView& view)
    : table_(table), tabs_(tabs), view_(view), timer_(std::make_unique<SlotTimer>(0)) {
  timer_->set_interval(kRewriteDelayMs);
  // The handler ignores the timer's slot number.
  timer_->on_timer = [this](int) { Timer_wpisz_ocTimer(); };
}

PremiumRefresh::~PremiumRefresh() = default;

void PremiumRefresh::btn_refrClick() {
  view_.set_wait_cursor(true);
  for (const RefreshRead& read : refresh_plan(table_, [this](int id) { return tabs_.has_browser(id); })) {
    // Counted before it goes out: a page may answer before the call returns.
    PremiumReads& reads = table_.aa[read.slot].refresh_reads;
    reads.sent(read.variant);
    // A reading whose code could not be run is counted answered at once, so the writing never
    // waits for it.
    if (!tabs_.run_page_code(read.id, read.code)) reads.answered(read.variant);
  }
  if (!timer_->enabled()) {
    // A writing stopped half-way (the window closing) starts afresh.
    holding_ = false;
    timer_->set_interval(kRewriteDelayMs);
  }
  // When the timer is already on, its interval stays as it is, possibly a hold's remaining time.
  timer_->set_enabled(true);
}

namespace {

bool refresh_reads_on_their_way(const SlotTable& table) {
  const int last = std::min(table.ile_aa, kMaxSlots);
  for (int n = 1; n <= last; ++n)
    if (table.aa[n].refresh_reads.any()) return true;
  return false;
}

}  // namespace

void PremiumRefresh::Timer_wpisz_ocTimer() {
  // Off first, so each arming gives one tick; the branches below re-arm it.
  timer_->set_enabled(false);
  if (refresh_reads_on_their_way(table_)) {
    const qint64 now = now_ms();
    if (!holding_) {
      holding_ = true;
      // The bound starts at the first tick that finds readings out. With `read_wait_ms` 10000 and
      // now 5000, the hold lasts until 15000. A negative wait counts as 0, so the slots go overdue
      // at once.
      hold_until_ms_ = now + std::max(0, read_wait_ms);
    }
    if (now < hold_until_ms_) {
      // Re-armed for only the time left, 10000 ms in that example.
      timer_->set_interval(static_cast<int>(hold_until_ms_ - now));
      timer_->set_enabled(true);
      return;
    }
    const int last = std::min(table_.ile_aa, kMaxSlots);
    for (int n = 1; n <= last; ++n) {
      aa_rec& slot = table_.aa[n];
      if (!slot.refresh_reads.any()) continue;
      // The wait is over: these slots take their late answers as they come, and the cleared counts
      // let the writing go on.
      slot.refresh_overdue = true;
      slot.refresh_reads.clear();
    }
  }
  holding_ = false;
  // Back to the normal delay for the next press.
  timer_->set_interval(kRewriteDelayMs);
  rewrite_all(table_, tabs_, view_);
  view_.set_wait_cursor(false);
}

void PremiumRefresh::answer_came() {
  // Only a held writing whose readings are all in is sped up.
  if (!holding_ || refresh_reads_on_their_way(table_)) return;
  timer_->set_enabled(false);
  timer_->set_interval(0);
  // Interval 0 makes the handler run at the next turn; it finds nothing out and writes at once.
  timer_->set_enabled(true);
}

}  // namespace portal
