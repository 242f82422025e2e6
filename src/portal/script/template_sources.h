#pragma once
#include "portal/script/template_variables.h"

namespace store {
class StoreSet;
}

// The template variables' sources in the program: the quote record `tt`, the
// portal logins of the logins store ("tu_log.db", read when a script asks,
// so a store opened by the run start is seen) and the vehicle-kind
// dictionaries of the insurer catalogue. `stores` must outlive the sources.
TemplateVariables::Sources template_sources_of(const MemTable& tt, store::StoreSet& stores);
