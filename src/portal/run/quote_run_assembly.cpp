/*
 * Builds and wires one quote run: the slot table, template variables, script runner, wait rules,
 * premium refresh, optional vehicle matcher, bridge and start sequence. The object itself is the
 * host those parts call back into, as RunnerHost, QuoteRunHost and ResultsView. The window's tab
 * events arrive here and go on to the wait rules, runner, bridge or start. Results reach the
 * insurer table through write_result, and a slot's pending premium is saved to "wait.ini" after
 * its row is written.
 */
#include "portal/run/quote_run_assembly.h"

#include <algorithm>

#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_set.h"
#include "portal/insurer_tabs.h"
#include "portal/insurers/insurer_list.h"
#include "portal/run/bridge_messages.h"
#include "portal/run/browser_cookies.h"
#include "portal/run/refresh.h"
#include "portal/run/run_checks.h"
#include "portal/slots/run_slot.h"
#include "portal/run/run_window.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
#include "portal/script/template_sources.h"
#include "portal/script/wait_rules.h"

namespace portal {

QuoteRunAssembly::QuoteRunAssembly(InsurerTabs& tabs, BrowserCookies& cookies, store::StoreSet& stores,
                                   const MemTable& tt, MemTable& ttu, RunWindow& window,
                                   const VehicleMatcherFactory& make_matcher, QObject* parent)
    : QObject(parent),
      tabs_(tabs),
      cookies_(cookies),
      stores_(stores),
      ttu_(ttu),
      window_(window),
      table_(std::make_unique<SlotTable>()) {
  const TemplateVariables::Sources sources = template_sources_of(tt, stores);
  variables_ = std::make_unique<TemplateVariables>(sources);
  runner_ = std::make_unique<ScriptRunner>(static_cast<RunnerHost&>(*this), tabs);
  waits_ = std::make_unique<WaitRules>(static_cast<RunnerHost&>(*this), tabs, *runner_);
  refresh_ = std::make_unique<PremiumRefresh>(*table_, tabs, static_cast<ResultsView&>(*this));
  // Without a factory there is no matcher: set_auto does nothing and the matcher's bridge signals
  // stay unconnected.
  if (make_matcher)
    matcher_ = make_matcher(VehicleMatcherContext{tabs, *table_, tt, ttu, sources.vehicle_kind_value});

  // Element and content probe answers come out as probe_answered and go to the wait rules, which
  // check the wait's token; the bridge does not store objwait itself.
  bridge_ = std::make_unique<BridgeMessages>(*table_, /*probe_answers_elsewhere=*/true);
  BridgeMessages* bridge = bridge_.get();
  connect(bridge, &BridgeMessages::slot_timer_wanted, this, [this](int n) {
    if (table_->aa[n].t) table_->aa[n].t->set_enabled(true);
  });
  // "wait.ini" is written with the row, not between one insurer's variants:
  // writing a file can take the interface thread a long time on a busy disk.
  connect(bridge, &BridgeMessages::premium_answered, this,
          [this](int n, bool refresh) { on_premium_answered(n, refresh); });
  connect(bridge, &BridgeMessages::test_text_sent, this, [this](const QString& text) { window_.show_test_text(text); });
  connect(bridge, &BridgeMessages::probe_answered, this,
          [this](int slot, const QString& kind, const QString& token, const QString& value) {
            waits_->on_probe_answer(slot, kind, token, value);
          });
  // The matcher goes on after every catalogue list the page sends back.
  if (matcher_) {
    connect(bridge, &BridgeMessages::matcher_answer, this, [this](int n) { matcher_->set_auto(n); });
    connect(bridge, &BridgeMessages::list_not_found, this, [this] { matcher_->clear_set_auto_wait(); });
  }

  // The start shares stop_work_ by reference, so stop_all and a new start both make every script
  // stop at its next step.
  start_ = std::make_unique<QuoteRun>(static_cast<QuoteRunHost&>(*this), tabs, *table_, stop_work_, ttu, tt, this);
  connect(start_.get(), &QuoteRun::slot_timer_fired, waits_.get(), &WaitRules::T_onTimer);
}

// Stopping here disables the slot, refresh and start timers so none fires while the members are
// destroyed.
QuoteRunAssembly::~QuoteRunAssembly() { stop_all(); }

void QuoteRunAssembly::btn_goClick() {
  start_->btn_goClick();
  // Ends waiting for premium answers stop now rather than at their bound,
  // so the start does not wait for them.
  for (int k = 1; k <= table_->ile_aa && k <= kMaxSlots; ++k) {
    aa_rec& slot = table_->aa[k];
    if (!slot.end_held || !slot.t) continue;
    // The timer is switched off before the zero interval is set, because switching on a running
    // timer does not restart it.
    slot.t->set_enabled(false);
    slot.t->set_interval(0);
    slot.t->set_enabled(true);
  }
}

void QuoteRunAssembly::set_premium_wait_ms(int ms) {
  // The script's own premium readings and the refresh's readings both wait this long.
  runner_->premium_wait_ms = ms;
  refresh_->read_wait_ms = ms;
}

void QuoteRunAssembly::on_premium_answered(int n, bool refresh) {
  // Answers for slots beyond the current run's count are ignored, e.g. slot 5 when ile_aa is 3.
  if (n < 1 || n > table_->ile_aa || n > kMaxSlots) return;
  aa_rec& slot = table_->aa[n];
  if (refresh) {
    refresh_->answer_came();
  } else {
    runner_->premium_answered(n);
  }
  // An answer that came after its end or writing stopped waiting reaches the
  // row as it comes; never once a new run is starting (`stop_work`), whose
  // rows are already cleared.
  const bool overdue = refresh ? slot.refresh_overdue : slot.reads_overdue;
  // Only an overdue answer is written here: the script or refresh had stopped waiting, so the row
  // gets the premium now and "wait.ini" is saved. An answer still awaited writes nothing at this
  // point.
  if (!overdue || stop_work_) return;
  portal::wstaw_kwota_oc(*table_, n, tabs_, static_cast<ResultsView&>(*this));
  save_last_premium(n);
}

void QuoteRunAssembly::save_last_premium(int n) {
  aa_rec& slot = table_->aa[n];
  // The pending text is cleared even if writing the file fails, so each premium is written to
  // "wait.ini" at most once.
  if (!slot.unsaved_premium) return;
  write_last_premium(wait_ini_path(stores_.program_dir()), *slot.unsaved_premium);
  slot.unsaved_premium.reset();
}

void QuoteRunAssembly::btn_refrClick() { refresh_->btn_refrClick(); }

void QuoteRunAssembly::stop_all() {
  stop_work_ = true;
  for (int k = 1; k <= table_->ile_aa && k <= kMaxSlots; ++k)
    if (table_->aa[k].t) table_->aa[k].t->set_enabled(false);
  refresh_->Timer_wpisz_oc().set_enabled(false);
  start_->stop();
}

// At most kMaxSlots browsers are prepared even when more insurers are selected; QuoteRun refuses
// such a start later.
void QuoteRunAssembly::prepare_browsers() { tabs_.prepare_browsers(std::min(participant_count(ttu_), kMaxSlots)); }

QString QuoteRunAssembly::portal_address(int id) const { return catalogue_address(stores_.Database.get(), id); }

bool QuoteRunAssembly::take_nopopup(int id) {
  aa_rec* slot = table_->slot_of(id);
  // This is a one-shot flag: the first call returns true and clears it, and later calls for the
  // same id return false.
  if (!slot || !slot->nopopup) return false;
  slot->nopopup = false;
  return true;
}

// ---------------------------------------------------------------- tab events

void QuoteRunAssembly::on_bridge_message(int id, const QString& tag, const QString& value) {
  bridge_->on_bridge_message(id, tag, value);
}

void QuoteRunAssembly::on_load_finished(int id, int http_status) { waits_->BrowserLoadEnd(id, http_status); }

void QuoteRunAssembly::on_address_changed(int id, const QUrl& url) { waits_->BrowserAddressChange(id, url); }

void QuoteRunAssembly::on_title_changed(int id, const QString& title) { waits_->BrowserTitleChange(id, title); }

void QuoteRunAssembly::on_tab_closed(int id) {
  // The start needs the report so it can go on closing the previous run's tabs.
  runner_->tab_closed(id);
  start_->tab_closed(id);
}

// ---------------------------------------------------------------- the script runner's host

QString QuoteRunAssembly::z_bazy(const QString& argument, int id, int slot) {
  // A slot index outside the table reads as an empty slot: defaults only.
  const SlotTable& table = *table_;
  return variables_->z_bazy(argument, id, table.aa[slot]);
}

void QuoteRunAssembly::set_auto(int slot) {
  if (matcher_) matcher_->set_auto_command(slot);
}

void QuoteRunAssembly::wstaw_kwota_oc(int slot) {
  const bool written = portal::wstaw_kwota_oc(*table_, slot, tabs_, static_cast<ResultsView&>(*this));
  // "wait.ini" is saved only for a slot in range, but script_ended is always emitted with whether
  // a row was written.
  if (slot >= 1 && slot <= kMaxSlots) save_last_premium(slot);
  emit script_ended(slot, written);
}

// ---------------------------------------------------------------- the start's host

void QuoteRunAssembly::set_start_enabled(bool enabled) { window_.set_start_enabled(enabled); }

void QuoteRunAssembly::show_warning(const QString& text) { window_.show_warning(text); }

void QuoteRunAssembly::show_information(const QString& text) { window_.show_information(text); }

double QuoteRunAssembly::today() const { return window_.today(); }

bool QuoteRunAssembly::start_login() { return stores_.start_login(); }

std::optional<InsurerScript> QuoteRunAssembly::insurer_script(int id) {
  if (!stores_.Database) return std::nullopt;
  // A missing database or record gives nullopt, and zeruj_aa then fills the slot with an empty
  // script.
  const std::optional<store::Record> rec = stores_.Database->retrieve(store::TU(), id);
  if (!rec) return std::nullopt;
  return InsurerScript{rec->text(u"Sek"), rec->text(u"Params")};
}

void QuoteRunAssembly::delete_all_cookies() { cookies_.delete_all_cookies(); }

// ---------------------------------------------------------------- the premiums' view

bool QuoteRunAssembly::write_result(int id, double oc, const QString& pojazd) {
  const bool written = write_premium_row(ttu_, id, oc, pojazd);
  // Only a written row is reported, so premium_written is never emitted for an id with no table
  // row.
  if (written) emit premium_written(table_->aa_by_id(id));
  return written;
}

void QuoteRunAssembly::set_wait_cursor(bool on) { window_.set_wait_cursor(on); }

}  // namespace portal
