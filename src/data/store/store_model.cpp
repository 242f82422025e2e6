/*
 * Builds the four store models, each a list of record-type pointers, and finds a model's record
 * type either by pointer identity or by table name.
 */
#include "data/store/store_model.h"

namespace store {

bool StoreModel::contains(const RecordType& type) const { return types.contains(&type); }

const RecordType* StoreModel::find(QStringView table) const {
  for (const RecordType* t : types)
    if (QStringView(t->table).compare(table, Qt::CaseInsensitive) == 0) return t;
  return nullptr;
}

namespace {
std::unique_ptr<StoreModel> make_model(QList<const RecordType*> types) {
  auto model = std::make_unique<StoreModel>();
  model->types = std::move(types);
  return model;
}
}  // namespace

std::unique_ptr<StoreModel> CreateTuModel() { return make_model({&TU()}); }
std::unique_ptr<StoreModel> CreatePassModel() { return make_model({&Pass()}); }
std::unique_ptr<StoreModel> CreateOpcjeModel() { return make_model({&Opcje()}); }
std::unique_ptr<StoreModel> CreateDaneModel() { return make_model({&AuthGroup(), &AuthUser(), &Dane()}); }

}  // namespace store
