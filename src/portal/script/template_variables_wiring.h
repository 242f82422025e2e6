#pragma once
#include "portal/script/template_variables.h"

class WiredRunnerHost;
namespace store {
class StoreSet;
}

// The template variables' sources in the program: the quote record `tt`, the
// portal logins of the logins store ("tu_log.db", read when a script asks,
// so a store opened by the run start is seen) and the vehicle-kind
// dictionaries of the insurer catalogue. `stores` must outlive the runner.
TemplateVariables::Sources template_sources_of(const MemTable& tt, store::StoreSet& stores);

// Makes the script runner's arguments go through `z_bazy` with `sources`,
// reading the slot fields from the host's slot table.
void install_template_variables(WiredRunnerHost& host, TemplateVariables::Sources sources);
