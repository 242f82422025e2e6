/*
 * Wires the quote run's parts together once the browser exists. The runner host sits over the
 * window's slot table, with the script runner and wait rules on top of it. Alongside them are the
 * results view over the insurer table, the premium refresh, the page bridge and the vehicle
 * matching, and last the run controller with its host. The tab host's signals reach the bridge and
 * the wait rules through signal_context_, and its slot and popup hooks read the slot table. Start
 * and refresh clicks are passed straight on; stop_all halts the run and timers and runs again from
 * the destructor.
 */
#include "app/portal_automation.h"

#include <QLineEdit>
#include <QToolButton>

#include "app/main_window.h"
#include "matching/program_matching.h"
#include "platform/app_paths.h"
#include "portal/run/bridge_messages.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/insurers/insurer_list.h"
#include "portal/run/premiums.h"
#include "portal/run/quote_run.h"
#include "app/quote_run_host_qt.h"
#include "app/qt_results_view.h"
#include "portal/run/refresh.h"
#include "portal/run/run_slot.h"
#include "portal/run/wired_runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/script/slot_timer.h"
#include "portal/script/template_variables_wiring.h"
#include "portal/script/wait_rules.h"

PortalAutomation::PortalAutomation(TMainForm& window, portal::BrowserTabHost& tabs, BrowserRuntime& runtime)
    : window_(window) {
  SlotTable& table = window.slot_table();

  runner_host_ = std::make_unique<WiredRunnerHost>(table, window.stop_work);
  runner_ = std::make_unique<ScriptRunner>(*runner_host_, tabs);
  wait_rules_ = std::make_unique<WaitRules>(*runner_host_, tabs, *runner_);
  install_template_variables(*runner_host_, template_sources_of(window.tt, window.stores()));
  // The wait rules ask the tab host whether it is closing at each check; the lambda holds a
  // reference to `tabs`, so the tab host must outlive this object.
  wait_rules_->closing = [&tabs] { return tabs.FClosing(); };

  results_ = std::make_unique<portal::QtResultsView>(window.ttu);
  // The hook reads results_ at call time and writes slot n's OC amount through the view over the
  // insurer table.
  runner_host_->wstaw_kwota_oc_hook = [this, &table, &tabs](int n) {
    portal::wstaw_kwota_oc(table, n, tabs, *results_);
  };
  refresh_ = std::make_unique<portal::PremiumRefresh>(table, tabs, *results_);

  bridge_ = std::make_unique<portal::BridgeMessages>(table);
  auto& bridge_hooks = bridge_->hooks();
  bridge_hooks.start_slot_timer = [&table](int n) {
    // A slot with no timer is skipped; otherwise the page's message enables that slot's timer.
    if (table.aa[n].t) table.aa[n].t->set_enabled(true);
  };
  bridge_hooks.write_last_premium = [](const QString& text) {
    portal::write_last_premium(portal::wait_ini_path(platform::program_dir()), text);
  };
  // A page's developer probe: shown in the hidden developer field, nothing else.
  bridge_hooks.show_test_text = [&window](const QString& text) { window.Edit2->setText(text); };
  bridge_hooks.probe_answer = [this](int slot, const QString& kind, const QString& token, const QString& value) {
    wait_rules_->on_probe_answer(slot, kind, token, value);
  };

  // The vehicle catalogue matching takes a tab over at "set_auto" and after
  // every catalogue list the page sends back.
  matching_ = std::make_unique<matching::ProgramMatching>(
      tabs, table, window.tt, template_sources_of(window.tt, window.stores()).vehicle_kind_value, window.ttu);
  matching_->attach_to(*bridge_);
  runner_host_->set_auto_hook = [this](int n) { matching_->set_auto(n); };

  QObject::connect(&tabs, &portal::BrowserTabHost::bridge_message, &signal_context_,
                   [this](int id, const QString& tag, const QString& value) {
                     bridge_->on_bridge_message(id, tag, value);
                   });
  QObject::connect(&tabs, &portal::BrowserTabHost::load_finished, &signal_context_,
                   [this](int id, bool, int status, const QUrl&) { wait_rules_->BrowserLoadEnd(id, status); });
  QObject::connect(&tabs, &portal::BrowserTabHost::address_changed, &signal_context_,
                   [this](int id, const QUrl& url) { wait_rules_->BrowserAddressChange(id, url); });
  QObject::connect(&tabs, &portal::BrowserTabHost::title_changed, &signal_context_,
                   [this](int id, const QString& title) { wait_rules_->BrowserTitleChange(id, title); });

  run_host_ = std::make_unique<portal::QtQuoteRunHost>(tabs, &runtime, window.stores(), window.btn_go, &window);
  run_ = std::make_unique<portal::QuoteRun>(*run_host_, tabs, table, window.stop_work, window.ttu, window.tt);
  run_host_->attach(*run_);
  // The run's slot timer ticks reach the wait rules by the slot's id.
  run_->slot_timer_handler = [this](int id) { wait_rules_->T_onTimer(id); };

  tabs.hooks().slot_of = [&table](int id) { return table.aa_by_id(id); };
  // Consumes a one-shot flag: the first call for a slot with nopopup set clears it and returns
  // true, while later calls and unknown ids return false.
  tabs.hooks().take_nopopup = [&table](int id) {
    aa_rec* slot = table.slot_of(id);
    if (!slot || !slot->nopopup) return false;
    slot->nopopup = false;
    return true;
  };
}

// Stopping here disables the timers and stops the run before the members they call into are
// destroyed.
PortalAutomation::~PortalAutomation() { stop_all(); }

void PortalAutomation::btn_goClick() { run_->btn_goClick(); }

void PortalAutomation::btn_refrClick() { refresh_->btn_refrClick(); }

void PortalAutomation::stop_all() {
  window_.stop_work = true;
  SlotTable& table = window_.slot_table();
  // Slots 1 to ile_aa are visited, capped at kMaxSlots, and slot 0 is never touched; for example,
  // ile_aa of 3 disables the timers of slots 1, 2 and 3.
  for (int k = 1; k <= table.ile_aa && k <= kMaxSlots; ++k)
    if (table.aa[k].t) table.aa[k].t->set_enabled(false);
  if (refresh_) refresh_->Timer_wpisz_oc().set_enabled(false);
  if (run_) run_->stop();
}
