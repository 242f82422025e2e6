/*
 * Builds the options store access as three functions over the set's options store, and builds the
 * text shown when the insurer catalogue fails to open. Each function keeps a pointer to the store
 * set, so the set must outlive the access. A function returns nullopt or false once the options
 * store is gone.
 */
#include "app/main_form_stores.h"

#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"

OptionsStoreAccess options_store_access(store::StoreSet& stores) {
  OptionsStoreAccess access;
  if (!stores.Db_opc) return access;
  // The store is looked up at every call: a record kept in memory must never
  // write through a connection that has been freed meanwhile.
  store::StoreSet* set = &stores;
  access.find_opc = [set]() -> std::optional<OptionsRow> {
    store::Store* db = set->Db_opc.get();
    if (!db) return std::nullopt;
    std::vector<store::Record> rows =
        db->retrieve_list(store::Opcje(), QStringLiteral("(nazwa=?)"), {QStringLiteral("opc")});
    // Only the first row named "opc" is read; any further rows with that name are ignored.
    if (rows.empty()) return std::nullopt;
    const store::Record& r = rows.front();
    return OptionsRow{r.id(), r.text(u"Nazwa"), r.document_text(u"Opc")};
  };
  access.add = [set](const OptionsRow& row) -> std::optional<qint64> {
    store::Store* db = set->Db_opc.get();
    if (!db) return std::nullopt;
    store::Record r(store::Opcje());
    r.set_text(u"Nazwa", row.nazwa);
    r.set(u"Opc", row.opc_json);
    const qint64 id = db->add(r);
    // A non-positive id from the store counts as a failed add, so the caller gets nullopt, the
    // same as with a closed store.
    if (id <= 0) return std::nullopt;
    return id;
  };
  access.update = [set](const OptionsRow& row) {
    store::Store* db = set->Db_opc.get();
    if (!db) return false;
    store::Record r(store::Opcje());
    // The row is written back under the id that find_opc or add returned, with its name and JSON
    // both replaced.
    r.set_id(row.id);
    r.set_text(u"Nazwa", row.nazwa);
    r.set(u"Opc", row.opc_json);
    return db->update(r);
  };
  return access;
}

QString catalogue_failure_text() {
  return QString::fromUtf8(store::kCatalogueStoreFailure) + QStringLiteral(". Program zostanie zamknięty.");
}
