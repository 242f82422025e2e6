/*
 * Wires a quote run to the browser tab host in one call. Five tab-host signals go to the run's
 * handlers, and three tab-host hooks are filled with lambdas that ask the run through a QPointer.
 * The connections use the run as their context object, so Qt drops them when the run is destroyed.
 */
#include "portal/tabs/quote_run_tabs.h"

#include <QPointer>

#include "portal/run/quote_run_assembly.h"
#include "portal/slots/run_slot.h"
#include "portal/tabs/browser_tab_host.h"

namespace portal {

void connect_quote_run(BrowserTabHost& tabs, QuoteRunAssembly& run) {
  QObject::connect(&tabs, &BrowserTabHost::bridge_message, &run, &QuoteRunAssembly::on_bridge_message);
  QObject::connect(&tabs, &BrowserTabHost::load_finished, &run,
                   [&run](int id, bool, int status, const QUrl&) { run.on_load_finished(id, status); });
  QObject::connect(&tabs, &BrowserTabHost::address_changed, &run, &QuoteRunAssembly::on_address_changed);
  QObject::connect(&tabs, &BrowserTabHost::title_changed, &run, &QuoteRunAssembly::on_title_changed);
  QObject::connect(&tabs, &BrowserTabHost::tab_closed, &run, &QuoteRunAssembly::on_tab_closed);

  // The run may go before the tab host (the window frees its children last).
  const QPointer<QuoteRunAssembly> alive(&run);
  BrowserTabHost::Hooks& hooks = tabs.hooks();
  hooks.portal_address = [alive](int id) { return alive ? alive->portal_address(id) : QString(); };
  hooks.slot_of = [alive](int id) { return alive ? alive->slot_table().aa_by_id(id) : 0; };
  hooks.take_nopopup = [alive](int id) { return alive && alive->take_nopopup(id); };
}

}  // namespace portal
