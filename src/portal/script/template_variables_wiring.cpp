/*
 * Builds the template variables' sources from the store set and hooks them into the runner host,
 * so each script argument goes through z_bazy with the host's current slot record.
 */
#include "portal/script/template_variables_wiring.h"

#include <memory>

#include "data/store/store_set.h"
#include "portal/run/run_slot.h"
#include "portal/run/wired_runner_host.h"
#include "quote/kind_dictionary.h"

TemplateVariables::Sources template_sources_of(const MemTable& tt, store::StoreSet& stores) {
  TemplateVariables::Sources sources;
  sources.tt = &tt;
  sources.portal_login = [&stores](int id) { return read_portal_login(stores.Db_login.get(), id); };
  sources.vehicle_kind_value = [&stores, &tt](int id) {
    return quote::get_rodzaj_poj(stores.Database.get(), id, tt);
  };
  return sources;
}

void install_template_variables(WiredRunnerHost& host, TemplateVariables::Sources sources) {
  // The shared_ptr keeps the variables alive as long as any copy of the hook. `table` is captured
  // by reference, so the host must outlive the hook.
  auto variables = std::make_shared<const TemplateVariables>(std::move(sources));
  SlotTable& table = host.slot_table();
  host.z_bazy_hook = [variables, &table](const QString& argument, int id, int slot) {
    // A slot index outside the table reads as an empty slot: defaults only.
    const SlotTable& readonly_table = table;
    return variables->z_bazy(argument, id, readonly_table.aa[slot]);
  };
}
