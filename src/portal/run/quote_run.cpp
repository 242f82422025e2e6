#include "portal/run/quote_run.h"

#include "data/memtable/memtable.h"
#include "portal/insurer_tabs.h"
#include "portal/run/run_checks.h"
#include "portal/slots/run_params.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"

namespace portal {

QuoteRun::QuoteRun(QuoteRunHost& host, InsurerTabs& tabs, SlotTable& slot_table, bool& stop_work, MemTable& ttu,
                   const MemTable& tt, QObject* parent)
    : QObject(parent), host_(host), tabs_(tabs), slots_(slot_table), stop_work_(stop_work), ttu_(ttu), tt_(tt) {
  timer_go_.setInterval(kTimerGoInterval);
  timer_go_.setSingleShot(true);
  connect(&timer_go_, &QTimer::timeout, this, &QuoteRun::Timer_goTimer);
  open_timer_.setInterval(0);
  open_timer_.setSingleShot(true);
  connect(&open_timer_, &QTimer::timeout, this, &QuoteRun::open_next_tab);
}

void QuoteRun::btn_goClick() {
  // The button is off until the start ends; a click that still gets through
  // must not start a second start.
  if (starting_) return;
  starting_ = true;
  host_.set_start_enabled(false);
  stop_work_ = true;  // every script stops at its next step
  timer_go_tag_ = 0;
  timer_go_.start();
}

void QuoteRun::stop() {
  timer_go_.stop();
  open_timer_.stop();
  opening_row_.reset();
}

void QuoteRun::Timer_goTimer() {
  timer_go_.stop();
  ++timer_go_tag_;
  if (timer_go_tag_ < kTimerGoTicks) {
    for (int k = 1; k <= slots_.ile_aa && k <= kMaxSlots; ++k) {
      if (slots_.aa[k].working) {
        timer_go_.start();
        return;
      }
    }
  }
  start_quote_run();
}

void QuoteRun::finish() {
  starting_ = false;
  host_.set_start_enabled(true);
}

void QuoteRun::refuse_warning(const QString& text) {
  host_.show_warning(text);
  finish();
}

void QuoteRun::start_quote_run() {
  if (closing_ || opening_row_) return;  // the previous start is still closing or opening tabs
  starting_ = true;
  // Every script stops first: nothing may act on the tabs about to close.
  stop_work_ = true;
  for (int k = 1; k <= slots_.ile_aa && k <= kMaxSlots; ++k)
    if (slots_.aa[k].t) slots_.aa[k].t->set_enabled(false);

  // The previous results go, selected or not, before any check, so a refused
  // start never leaves old premiums that look like this quote's.
  clear_results(ttu_);

  // More insurers than slots: refused before anything is closed.
  if (participant_count(ttu_) > kMaxSlots) {
    host_.show_information(QString::fromUtf8(kTooManyInsurersText));
    finish();
    return;
  }
  // Data each selected insurer requires.
  const QString report = missing_data_report(ttu_, tt_);
  if (!report.isEmpty()) {
    refuse_warning(missing_data_message(report));
    return;
  }
  // Start date, doors, mileage.
  if (const std::optional<QString> refusal = quote_refusal(tt_, host_.today())) {
    refuse_warning(*refusal);
    return;
  }
  // The logins store; it has told the agent why it failed.
  if (!host_.start_login()) {
    finish();
    return;
  }
  // Close the previous tabs, then fill the slots and open the new ones.
  del_all_tabs([this] { after_tabs_closed(); });
}

void QuoteRun::after_tabs_closed() {
  zeruj_aa();
  // Nothing selected: said only now that the previous tabs are closed.
  if (slots_.ile_aa == 0) {
    host_.show_information(QString::fromUtf8(kNoInsurerText));
    finish();
    return;
  }
  // The first tab too opens on the next turn: this one may already have
  // opened the logins store, which holds the window for tens of milliseconds.
  opening_row_ = 0;
  open_timer_.start();
}

// One tab per selected insurer, in the order of the table, each to the right
// of the previous one; its runner lines are read right after, before its page
// exists. One tab per call, each on a turn of its own.
void QuoteRun::open_next_tab() {
  if (!opening_row_) return;
  // The window closes: no more tabs (the start's button stays off).
  if (tabs_.FClosing()) {
    opening_row_.reset();
    return;
  }
  for (int& r = *opening_row_; r < ttu_.row_count(); ++r) {
    if (!takes_part(ttu_, r)) continue;
    const int id = static_cast<int>(ttu_.integer(r, u"id"));
    if (slots_.aa_by_id(id) == 0) continue;
    tabs_.AddTab(id, ttu_.text(r, u"nazwa"));
    if (aa_rec* slot = slots_.slot_of(id)) parse_params(*slot);
    ++r;
    open_timer_.start();
    return;
  }
  opening_row_.reset();
  finish();
}

// ---------------------------------------------------------------- closing the previous tabs

void QuoteRun::del_all_tabs(std::function<void()> then) {
  slots_.ile_aa = 0;
  closing_ = Closing{0, std::move(then)};
  close_next_tab();
}

void QuoteRun::close_next_tab() {
  while (closing_ && closing_->row < ttu_.row_count()) {
    const int id = static_cast<int>(ttu_.integer(closing_->row, u"id"));
    if (id > 0 && tabs_.has_browser(id)) {
      host_.delete_all_cookies();
      // Goes on from tab_closed once the tab is gone; the same row is then
      // looked at again, so a second tab of the same insurer goes too.
      if (tabs_.close_tab_of(id)) return;
      // Another tab is closing (the agent's own click): wait for it, then
      // try this one again.
      if (tabs_.FClosingTab()) return;
      // The tab cannot be closed (the window is closing): leave it.
    }
    ++closing_->row;
  }
  if (!closing_) return;
  std::function<void()> then = std::move(closing_->then);
  closing_.reset();
  if (then) then();
}

void QuoteRun::tab_closed(int) {
  if (closing_) close_next_tab();
}

// ---------------------------------------------------------------- slots

void QuoteRun::zeruj_aa() {
  for (int k = 1; k <= kMaxSlots; ++k) slots_.aa[k].reset();  // frees each slot's timer
  stop_work_ = false;
  slots_.ile_aa = 0;
  for (int r = 0; r < ttu_.row_count() && slots_.ile_aa < kMaxSlots; ++r) {
    if (!takes_part(ttu_, r)) continue;
    const int id = static_cast<int>(ttu_.integer(r, u"id"));
    slots_.ile_aa += 1;
    aa_rec& slot = slots_.aa[slots_.ile_aa];
    slot.working = true;
    // A definition that cannot be read gives an empty script: its tab opens
    // and the script ends at once after the first load.
    const InsurerScript script = host_.insurer_script(id).value_or(InsurerScript{});
    slot.s = script.Sek;
    slot.sek = script.Sek;
    slot.params = script.Params;
    slot.id = id;
    slot.ozn = ttu_.text(r, u"nazwa");
    slot.t = std::make_shared<SlotTimer>(id);
    slot.t->set_interval(kSlotTimerInterval);
    slot.t->on_timer = [this](int tag) { emit slot_timer_fired(tag); };
    slot.wait = static_cast<int>(ttu_.integer(r, u"wait2"));
  }
}

}  // namespace portal
