/*
 * Builds the template variables' sources for quote `tt`; the lambdas hold references to `stores`
 * and `tt`, so each call reads them when a script asks.
 */
#include "portal/script/template_sources.h"

#include "data/store/store_set.h"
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
