#pragma once
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/store/signed_in_user.h"
#include "data/store/query_result.h"
#include "data/store/record.h"
#include "data/store/sqlite_handles.h"
#include "data/store/store_model.h"

namespace store {

class Store;

struct StoreOptions {
  QString path;                    // the file; created owner-only (0600) when missing
  QString key;                     // page-encryption key; empty = plain file
  bool user_authentication = false;
  // The hash the built-in "Admin" account gets when the user tables are first
  // created; empty gives an account no password opens.
  QString admin_password_hash;
};

// Walks the rows of a prepared where-clause one record at a time.
class RecordCursor {
 public:
  RecordCursor() = default;
  // `owner` hears of a row that cannot be read (it may be null).
  RecordCursor(Statement stmt, const RecordType& type, Store* owner = nullptr)
      : stmt_(std::move(stmt)), type_(&type), owner_(owner) {}

  bool ok() const { return type_ && stmt_.ok(); }
  QString error() const { return stmt_.error(); }
  // Fills `rec` (of the cursor's type) with the next row; false at the end or
  // on an error (then error() tells).
  bool fill_one(Record& rec);

 private:
  Statement stmt_;
  const RecordType* type_ = nullptr;
  Store* owner_ = nullptr;
  bool failed_ = false;
};

// One open store file: its connection and its model. Opening is two steps,
// connect() and create_missing_tables(), as the store set runs them.
class Store {
 public:
  // Opens the connection: the file (created 0600 when missing), the key
  // (handed to the codec, never put into SQL text), the page size, a cache of
  // 10000 pages and the collations. The model is copied. nullptr on failure.
  // An existing file of zero length is damage, not a new store: it is
  // refused and left as it is. A file created here and not opened is removed
  // again, so a failed first start leaves no empty file behind.
  static std::unique_ptr<Store> connect(const StoreModel& model, const StoreOptions& options,
                                        QString* error = nullptr);

  // Checks the file and brings its tables up to the model: a first read (a
  // wrong key fails here) and the engine's quick check of every page (damage
  // fails here), then every missing table is created and every missing
  // column added; user tables created now are filled with the built-in
  // groups and accounts. All or nothing; a damaged file is not written to.
  bool create_missing_tables();

  // True when connect() made the file (it did not exist before).
  bool created_file() const { return created_file_; }

  // Called with the engine's message whenever a read or write of the open
  // store fails in the engine (a damaged page, a full disk, a lost table), so
  // the failure reaches the agent instead of passing as "no rows".
  using FailureReport = std::function<void(const QString& error)>;
  void set_failure_report(FailureReport report) { failure_report_ = std::move(report); }

  const StoreModel& model() const { return model_; }
  // The model's record types plus, with user authentication, the user tables.
  const QList<const RecordType*>& tables() const { return tables_; }
  bool user_authentication() const { return options_.user_authentication; }
  const QString& path() const { return options_.path; }
  QString last_error() const { return last_error_; }
  Connection& connection() { return db_; }
  // The user-table columns whose values must be unique ("AuthUser.LogonName",
  // "AuthGroup.Ident") but whose rows, written before the rule was kept, hold
  // repeats: the last create_missing_tables left those rows alone and could
  // not build the column's unique index. Empty when every rule is in force.
  const QStringList& repeated_unique_columns() const { return repeated_unique_columns_; }

  // ---- records (the type must be one of tables())

  // Inserts `rec` (its ID is ignored), stamps `Time` where the type has it,
  // sets the new ID into `rec` and returns it; 0 on failure.
  qint64 add(Record& rec);
  // Writes every column of the row `rec.id()`; stamps `Time`. False when it
  // failed or no such row exists.
  bool update(Record& rec);
  // Writes one column of one row (and stamps `Time`).
  bool update_field(const RecordType& type, qint64 id, QStringView field, const QVariant& value);
  bool delete_record(const RecordType& type, qint64 id);
  std::optional<Record> retrieve(const RecordType& type, qint64 id);
  // The value of `field` (or "ID") in the first row matching `where` (SQL
  // with "?" placeholders, bound to `params`; empty matches every row).
  std::optional<QVariant> one_field_value(const RecordType& type, QStringView field, const QString& where,
                                          const QVariantList& params = {});

  // Prepared where: the rows of `type` matching `where` (as above; a text
  // starting with "order by" or "limit" is taken as is), read by fill_one.
  RecordCursor prepare(const RecordType& type, const QString& where, const QVariantList& params = {});
  std::vector<Record> retrieve_list(const RecordType& type, const QString& where, const QVariantList& params = {});

  // A list query: one SQL statement with "?" placeholders bound to `params`.
  // Column kinds come from the record type the column belongs to, else from
  // `types` by name, else from the declared type. nullopt on failure.
  std::optional<QueryResult> execute_list(const QList<const RecordType*>& types, const QString& sql,
                                          const QVariantList& params = {});
  // One statement without a result, values bound. False on failure.
  bool execute(const QString& sql, const QVariantList& params = {});

  // ---- sign-in session (see auth.h)
  const std::optional<SignedInUser>& session_user() const { return session_user_; }
  void set_session_user(std::optional<SignedInUser> user) { session_user_ = std::move(user); }

 private:
  Store() = default;
  bool owns(const RecordType& type);
  bool table_exists(const QString& table, bool* exists);
  bool add_missing_columns(const RecordType& type);
  bool quick_check();
  bool ensure_unique_index(const RecordType& type, QStringView column);
  void stamp(Record& rec) const;
  bool fail(const QString& error);
  // fail() for an error of the engine: also goes to the failure report.
  bool engine_fail(const QString& error);
  friend class RecordCursor;

  Connection db_;
  StoreModel model_;
  QList<const RecordType*> tables_;
  StoreOptions options_;
  QString last_error_;
  QStringList repeated_unique_columns_;
  std::optional<SignedInUser> session_user_;
  bool created_file_ = false;
  FailureReport failure_report_;
};

// The where-clause text appended to "SELECT ... FROM t": " WHERE <where>", or
// the text alone when it starts with ORDER BY, GROUP BY or LIMIT, or nothing.
QString where_suffix(const QString& where);

}  // namespace store
