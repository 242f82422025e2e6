/*
 * Opens the program's four store files on demand, each as a model and a connection held in paired
 * public fields, and closes them together. Every opening goes through open_store: the model from
 * its factory, then the connection to the file in the program folder with its key and options,
 * then the table check. Only after all three succeed is the store's failure report wired to the
 * failure notice. A failed opening frees both fields, so the next call tries again. Warnings go
 * out only through the optional callback.
 */
#include "data/store/store_set.h"

#include <QFile>
#include <QFileInfo>

#include "platform/app_paths.h"
#include "platform/installation.h"

namespace store {

StoreKeys StoreKeys::from_installation(const platform::Installation& inst) {
  return {inst.quote_store_key, inst.options_store_key, inst.logins_store_key, inst.admin_password_hash};
}

StoreSet::StoreSet(QString program_dir, StoreKeys keys, Warning warning)
    : program_dir_(std::move(program_dir)), keys_(std::move(keys)), warning_(std::move(warning)) {}

StoreSet::~StoreSet() { close_stores(); }

void StoreSet::warn(const char* text) {
  if (warning_) warning_(QString::fromUtf8(text));
}

bool StoreSet::open_store(std::unique_ptr<StoreModel> (*factory)(), std::unique_ptr<StoreModel>& model_field,
                          std::unique_ptr<Store>& db_field, const char* file, const QString& key,
                          bool user_authentication, const char* failure_text) {
  // The model field marks an open store, so a repeat call returns true at once and leaves the
  // connection alone.
  if (model_field) return true;
  last_error_.clear();
  // (1) the model
  model_field = factory();
  // (2) the connection
  StoreOptions options;
  options.path = platform::join_path(program_dir_, QString::fromLatin1(file));
  options.key = key;
  options.user_authentication = user_authentication;
  options.admin_password_hash = keys_.admin_password_hash;
  db_field = Store::connect(*model_field, options, &last_error_);
  // (3) missing tables and columns
  if (db_field && db_field->create_missing_tables()) {
    const QString text = QString::fromUtf8(failure_text);
    // The engine's message is dropped, so the agent sees only the store's fixed text. The lambda
    // captures `this`, and the destructor's close_stores frees every store first.
    db_field->set_failure_report([this, text](const QString&) {
      if (failure_notice_) failure_notice_(text);
    });
    return true;
  }
  // These are read before the reset, because created_file() and last_error() go away with the
  // store.
  const bool created = db_field && db_field->created_file();
  if (db_field) last_error_ = db_field->last_error();
  db_field.reset();
  model_field.reset();
  // A file this attempt made and could not fill would be taken for a damaged
  // store at the next start.
  if (created && QFileInfo(options.path).size() == 0) QFile::remove(options.path);
  return false;
}

bool StoreSet::open_catalogue() {
  return open_store(&CreateTuModel, Model, Database, kCatalogueFile, QString(), true, kCatalogueStoreFailure);
}

bool StoreSet::open_dane() {
  // This is taken before opening, so the repeated-logins warning goes out only on the call that
  // actually opens the store, not on later calls that find it already open.
  const bool was_open = Db_dane != nullptr;
  if (open_store(&CreateDaneModel, Model_dane, Db_dane, kQuoteFile, keys_.quote_store_key, true, kDataStoreWarning)) {
    if (!was_open && !Db_dane->repeated_unique_columns().isEmpty()) warn(kRepeatedUsersWarning);
    return true;
  }
  warn(kDataStoreWarning);
  return false;
}

bool StoreSet::open_opc() {
  if (open_store(&CreateOpcjeModel, Model_opc, Db_opc, kOptionsFile, keys_.options_store_key, false,
                 kDataStoreWarning))
    return true;
  warn(kDataStoreWarning);
  return false;
}

bool StoreSet::start_login() {
  if (open_store(&CreatePassModel, Model_login, Db_login, kLoginsFile, keys_.logins_store_key, false,
                 kLoginsStoreFailure))
    return true;
  warn(kLoginsStoreWarning);
  return false;
}

QStringList StoreSet::close_stores() {
  QStringList freed;
  // A name is added only for a field that was set, so an already-closed pair adds nothing to the
  // returned list.
  auto free_pair = [&](std::unique_ptr<Store>& db, const char* db_name, std::unique_ptr<StoreModel>& model,
                       const char* model_name) {
    if (db) {
      db.reset();
      freed << QString::fromLatin1(db_name);
    }
    if (model) {
      model.reset();
      freed << QString::fromLatin1(model_name);
    }
  };
  free_pair(Database, "Database", Model, "Model");
  free_pair(Db_login, "Db_login", Model_login, "Model_login");
  free_pair(Db_opc, "Db_opc", Model_opc, "Model_opc");
  free_pair(Db_dane, "Db_dane", Model_dane, "Model_dane");
  return freed;
}

}  // namespace store
