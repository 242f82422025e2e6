/*
 * Opens an encrypted or plain store file, brings its tables in line with the descriptors, and
 * reads and writes records. The SQL is built from the descriptors, and values are passed only as
 * bound parameters. Store::connect prepares the file and the connection, and create_missing_tables
 * must run next: it makes the first real read, where a wrong key or damage shows, then creates
 * tables, columns and indexes in one transaction. Record methods check that the descriptor belongs
 * to this store, keep modification times current and leave the reason for any failure in
 * last_error_. Engine errors other than refused writes also go to failure_report_, and
 * RecordCursor steps a prepared query, filling one Record per row.
 */
#include "data/store/store.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/store/auth.h"
#include "data/store/collations.h"
#include "data/store/value_rules.h"

namespace store {
namespace {

// Store files hold personal data and portal passwords: a new file is made
// readable by its owner only, before the engine opens it. The engine gives its
// journal the same permissions. `created` tells whether the file is new.
bool create_private_file(const QString& path, bool* created, QString* error) {
  *created = false;
  const QByteArray name = QFile::encodeName(path);
  // O_EXCL makes the call fail with EEXIST when the file exists, so an existing store is never
  // truncated and keeps its permissions. O_CLOEXEC keeps the descriptor out of child processes.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // An existing file is not an error here: created stays false and the caller checks the file
    // instead.
    if (errno == EEXIST) return true;
    if (error) *error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    return false;
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR);  // whatever the umask
  ::close(fd);
  *created = true;
  return true;
}

// An existing store file must be a regular file with content. The engine
// would take a file of zero length for a new, empty database and write
// fresh tables into it: a store whose content was lost would then open as if
// nothing had happened.
bool existing_file_usable(const QString& path, QString* error) {
  struct stat st {};
  // stat follows a symbolic link, so the checks apply to the file it points at.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    return false;
  }
  QString why;
  if (S_ISDIR(st.st_mode))
    why = QStringLiteral("%1 is a folder");
  else if (!S_ISREG(st.st_mode))
    why = QStringLiteral("%1 is not a regular file");
  else if (st.st_size == 0)
    why = QStringLiteral("%1 is empty (damaged)");
  // why holds a %1 placeholder that is filled with the path only when the error is reported.
  if (why.isEmpty()) return true;
  if (error) *error = why.arg(path);
  return false;
}

// ID comes first and unquoted, matching RecordCursor::fill_one, which reads column 0 as the ID and
// column i+1 as field i.
QString column_list(const RecordType& type) {
  QString out = QStringLiteral("ID");
  for (const FieldDef& f : type.fields) out += QStringLiteral(", ") + quote_identifier(f.name);
  return out;
}

// A guess for result columns that no descriptor explains. A name containing INT is Integer, so
// "BIGINT" is Integer; FLOA, REAL or DOUB gives Float; BLOB gives Blob; anything else, the empty
// declared type included, is Text.
FieldKind kind_from_declared_type(const QString& declared) {
  const QString t = declared.trimmed().toUpper();
  if (t.contains(QLatin1String("INT"))) return FieldKind::Integer;
  if (t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")))
    return FieldKind::Float;
  if (t.contains(QLatin1String("BLOB"))) return FieldKind::Blob;
  return FieldKind::Text;
}

}  // namespace

// The caller's text goes in as it is, so values must come as ? parameters: "ID>?" gives " WHERE
// ID>?", "ORDER BY ID" gives " ORDER BY ID", and blank text gives nothing.
QString where_suffix(const QString& where) {
  const QString w = where.trimmed();
  if (w.isEmpty()) return QString();
  static const char* const clauses[] = {"order by", "group by", "limit"};
  for (const char* clause : clauses)
    if (w.startsWith(QLatin1String(clause), Qt::CaseInsensitive)) return QStringLiteral(" ") + w;
  return QStringLiteral(" WHERE ") + w;
}

// Compared without letter case; the first match wins, and -1 means no column has the name.
int QueryResult::column_index(QStringView name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (QStringView(columns[i].name).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// ---- RecordCursor

bool RecordCursor::fill_one(Record& rec) {
  // The record must use this cursor's own descriptor, compared by address. After a step error the
  // cursor stays failed and never steps again.
  if (!ok() || failed_ || &rec.type() != type_) return false;
  switch (stmt_.step()) {
    case Statement::Step::Row:
      break;
    // The end of the rows returns false without setting last_error_; only a step error does that.
    case Statement::Step::Done:
      return false;
    case Statement::Step::Error:
      failed_ = true;
      if (owner_) owner_->engine_fail(stmt_.error());
      return false;
  }
  // Every value of rec is overwritten, so one Record can be reused for each row.
  rec.set_id(stmt_.column_int64(0));
  for (int i = 0; i < rec.size(); ++i)
    rec.set_value(i, read_value(stmt_, i + 1, type_->fields[static_cast<size_t>(i)].kind));
  return true;
}

// ---- Store: opening

std::unique_ptr<Store> Store::connect(const StoreModel& model, const StoreOptions& options, QString* error) {
  // On every failure path the returned null pointer destroys this store, which closes its
  // connection.
  std::unique_ptr<Store> store(new Store());
  store->model_ = model;
  store->options_ = options;
  store->options_.key.clear();  // the codec has it; no copy stays around
  // The user tables are prepended, so AuthGroup ends up first and AuthUser second.
  // create_missing_tables creates the tables in this list's order.
  store->tables_ = model.types;
  if (options.user_authentication) {
    // A store with user authentication always holds the user tables.
    if (!store->tables_.contains(&AuthUser())) store->tables_.prepend(&AuthUser());
    if (!store->tables_.contains(&AuthGroup())) store->tables_.prepend(&AuthGroup());
  }

  bool created = false;
  if (!create_private_file(options.path, &created, error)) return nullptr;
  // Only a file that already existed is checked; a newly created file is empty by design.
  if (!created && !existing_file_usable(options.path, error)) return nullptr;
  store->created_file_ = created;
  // A file made here for a store that then does not open goes again.
  auto give_up = [&]() -> std::unique_ptr<Store> {
    // The connection is closed before the file is removed, so the engine holds no handle on it.
    if (created) {
      store->db_.close();
      QFile::remove(options.path);
    }
    return nullptr;
  };
  if (!store->db_.open(options.path, error)) return give_up();
  // An empty key opens the file without encryption.
  if (!options.key.isEmpty()) {
    // The key is applied right after open, before any statement that reads the file.
    if (!store->db_.apply_key(options.key.toUtf8())) {
      if (error) *error = QStringLiteral("cannot set the key");
      return give_up();
    }
    // The encrypted header does not record the page size, so every open says it.
    if (!store->db_.exec(QStringLiteral("PRAGMA cipher_page_size = 4096"), error)) return give_up();
  } else {
    // Takes effect only on a new file; an existing one keeps its size.
    store->db_.exec(QStringLiteral("PRAGMA page_size = 4096"));
  }
  // A tuning that may already need to read the file: a wrong key is reported
  // by the table check, not here.
  store->db_.exec(QStringLiteral("PRAGMA cache_size = 10000"));
  // Text and DateTime columns rely on these collations, so a store cannot work without them.
  if (!register_collations(store->db_.handle())) {
    if (error) *error = QStringLiteral("cannot register collations");
    return give_up();
  }
  return store;
}

// Returns false so callers can write return fail(...).
bool Store::fail(const QString& error) {
  last_error_ = error;
  return false;
}

bool Store::engine_fail(const QString& error) {
  last_error_ = error;
  // A refused write (a login that is taken) is the caller's to explain; it
  // says nothing about the state of the file.
  const bool refused = db_.handle() && (sqlite3_extended_errcode(db_.handle()) & 0xff) == SQLITE_CONSTRAINT;
  // Extended codes are on for the connection, so the low byte is the primary code:
  // SQLITE_CONSTRAINT_UNIQUE, 2067, masks to 19, which is SQLITE_CONSTRAINT.
  if (failure_report_ && !refused) failure_report_(error);
  return false;
}

bool Store::table_exists(const QString& table, bool* exists) {
  // NOCASE matches the table name regardless of letter case, like the descriptor lookups.
  Statement st(db_.handle(),
               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
  // If preparing failed, bind_all returns false and st.error() carries the prepare message.
  if (!st.bind_all({table}) || st.step() != Statement::Step::Row) return fail(st.error());
  *exists = st.column_int64(0) > 0;
  return true;
}

bool Store::add_missing_columns(const RecordType& type) {
  QStringList present;
  {
    // Column 1 of each table_info row is the column name.
    Statement st(db_.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(quote_identifier(type.table)));
    if (!st.ok()) return fail(st.error());
    for (;;) {
      const Statement::Step s = st.step();
      if (s == Statement::Step::Done) break;
      if (s == Statement::Step::Error) return fail(st.error());
      present << st.column_text(1);
    }
  }
  for (const FieldDef& f : type.fields) {
    // A column stored under another letter case counts as present. Columns in the file that no
    // descriptor names are left alone.
    if (present.contains(f.name, Qt::CaseInsensitive)) continue;
    QString error;
    // ADD COLUMN appends the column, and rows already stored read NULL in it.
    if (!db_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quote_identifier(type.table), column_sql(f)),
                  &error))
      return fail(error);
  }
  return true;
}

// Damage inside the file (a broken page, a table whose pages no longer fit
// together) would otherwise show only when a read reaches it, perhaps as
// rows that silently go missing. The quick check reads every page once.
bool Store::quick_check() {
  // The argument 1 stops at the first problem, so a sound file gives a single row reading "ok".
  Statement st(db_.handle(), QStringLiteral("PRAGMA quick_check(1)"));
  if (!st.ok()) return fail(st.error());
  switch (st.step()) {
    case Statement::Step::Row: {
      const QString verdict = st.column_text(0);
      if (verdict == QLatin1String("ok")) return true;
      return fail(QStringLiteral("quick check: ") + verdict);
    }
    case Statement::Step::Done:
      return fail(QStringLiteral("quick check gave no answer"));
    case Statement::Step::Error:
      break;
  }
  // Reached only on a step error.
  return fail(st.error());
}

// A login names one user and a group name one group: the store refuses a
// second row with the same value (compared by the column's collation, so
// without letter case). Stores written before the rule get the index now; when
// their rows already repeat a value, the rows are kept as they are and the
// repeat is reported instead, so the file stays readable.
bool Store::ensure_unique_index(const RecordType& type, QStringView column) {
  const FieldDef* f = type.field(column);
  // A type without this column needs no index.
  if (!f) return true;
  // For AuthUser and LogonName the name is AuthUser_LogonName_unique. Only the index name is
  // checked below, not what the index covers.
  const QString index = type.table + QStringLiteral("_") + f->name + QStringLiteral("_unique");
  {
    Statement st(db_.handle(),
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=? COLLATE NOCASE"));
    if (!st.bind_all({index}) || st.step() != Statement::Step::Row) return fail(st.error());
    if (st.column_int64(0) > 0) return true;
  }
  const QString table = quote_identifier(type.table);
  const QString col = quote_identifier(f->name);
  {
    // NULLs are left out because a unique index allows any number of them. Grouping uses the
    // column's collation, the same comparison the index would use.
    Statement st(db_.handle(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 "
                                              "HAVING count(*) > 1 LIMIT 1")
                                   .arg(table, col));
    if (!st.ok()) return fail(st.error());
    const Statement::Step s = st.step();
    if (s == Statement::Step::Error) return fail(st.error());
    // The repeat is recorded as table.column, e.g. AuthUser.LogonName, and no index is made, so
    // the check runs again at the next open.
    if (s == Statement::Step::Row) {
      repeated_unique_columns_ << type.table + QStringLiteral(".") + f->name;
      return true;
    }
  }
  QString error;
  if (!db_.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)").arg(quote_identifier(index), table, col),
                &error))
    return fail(error);
  return true;
}

bool Store::create_missing_tables() {
  if (!db_.is_open()) return fail(QStringLiteral("database not open"));
  // The first read: with a wrong key (or a damaged file) this is where it shows.
  {
    Statement st(db_.handle(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!st.ok()) return fail(st.error());
    if (st.step() != Statement::Step::Row) return fail(st.error());
  }
  // Runs before the transaction, so a damaged file is refused before anything is written.
  if (!quick_check()) return false;
  QString error;
  // IMMEDIATE takes the write lock at once, so no other connection can change the file between
  // these checks and the creation.
  if (!db_.exec(QStringLiteral("BEGIN IMMEDIATE"), &error)) return fail(error);
  // Every failure below goes through this rollback, so the file keeps the schema it had before the
  // call.
  auto rollback = [&](const QString& why) {
    db_.exec(QStringLiteral("ROLLBACK"));
    return fail(why);
  };

  bool created_groups = false;
  bool created_users = false;
  for (const RecordType* type : tables_) {
    bool exists = false;
    // table_exists has already put its message in last_error_, which fail then sets again.
    if (!table_exists(type->table, &exists)) return rollback(last_error_);
    if (!exists) {
      if (!db_.exec(create_table_sql(*type), &error)) return rollback(error);
      // Only tables made by this call are seeded, so an existing store keeps its own groups and
      // users.
      if (type == &AuthGroup()) created_groups = true;
      if (type == &AuthUser()) created_users = true;
    } else if (!add_missing_columns(*type)) {
      return rollback(last_error_);
    }
  }
  // Groups first: the built-in accounts point at them.
  if (created_groups && !seed_auth_groups(*this)) return rollback(last_error_);
  if (created_users && !seed_auth_users(*this, options_.admin_password_hash)) return rollback(last_error_);
  // Cleared here because the checks that follow rebuild the list.
  repeated_unique_columns_.clear();
  if (tables_.contains(&AuthGroup()) && !ensure_unique_index(AuthGroup(), u"Ident")) return rollback(last_error_);
  if (tables_.contains(&AuthUser()) && !ensure_unique_index(AuthUser(), u"LogonName")) return rollback(last_error_);

  // If COMMIT fails, the transaction is rolled back explicitly.
  if (!db_.exec(QStringLiteral("COMMIT"), &error)) return rollback(error);
  return true;
}

// ---- Store: records

bool Store::owns(const RecordType& type) {
  // Membership is by address, so a copy of a descriptor is refused even if its table and fields
  // are the same.
  if (tables_.contains(&type)) return true;
  return fail(QStringLiteral("table %1 is not in this store").arg(type.table));
}

void Store::stamp(Record& rec) const {
  // Only the first ModTime field is stamped.
  const int i = [&] {
    for (size_t k = 0; k < rec.type().fields.size(); ++k)
      if (rec.type().fields[k].kind == FieldKind::ModTime) return static_cast<int>(k);
    return -1;
  }();
  if (i >= 0) rec.set_value(i, QVariant::fromValue<qint64>(mod_time_now()));
}

qint64 Store::add(Record& rec) {
  const RecordType& type = rec.type();
  if (!owns(type)) return 0;
  // The record is stamped before the insert, so its time changes even when the insert then fails.
  stamp(rec);
  QString names;
  QString marks;
  QVariantList values;
  // For fields a and b this builds INSERT INTO "T" ("a", "b") VALUES (?, ?), with the values in
  // the same order and each converted for storage; ID is left to the engine.
  for (size_t i = 0; i < type.fields.size(); ++i) {
    if (i) {
      names += QStringLiteral(", ");
      marks += QStringLiteral(", ");
    }
    names += quote_identifier(type.fields[i].name);
    marks += u'?';
    values << storage_value(type.fields[i].kind, rec.value(static_cast<int>(i)));
  }
  const QString sql = type.fields.empty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quote_identifier(type.table))
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quote_identifier(type.table), names, marks);
  // Returns 0 on failure. AUTOINCREMENT IDs start at 1, so 0 never names a stored row.
  if (!execute(sql, values)) return 0;
  // Read straight after the insert, before any other statement on the connection can change it.
  rec.set_id(db_.last_insert_rowid());
  return rec.id();
}

bool Store::update(Record& rec) {
  const RecordType& type = rec.type();
  if (!owns(type)) return false;
  // A record that was never added has ID 0 and is refused.
  if (rec.id() <= 0) return fail(QStringLiteral("record has no ID"));
  stamp(rec);
  QString sets;
  QVariantList values;
  for (size_t i = 0; i < type.fields.size(); ++i) {
    if (i) sets += QStringLiteral(", ");
    sets += quote_identifier(type.fields[i].name) + QStringLiteral("=?");
    values << storage_value(type.fields[i].kind, rec.value(static_cast<int>(i)));
  }
  // The ID is the last value, matching the final ? in WHERE ID=?.
  values << QVariant::fromValue(rec.id());
  if (!execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(quote_identifier(type.table), sets), values))
    return false;
  // For the engine, an update that matches no row succeeds with no changes, so a missing row is
  // reported here.
  if (db_.changes() == 0) return fail(QStringLiteral("no row with this ID"));
  return true;
}

bool Store::update_field(const RecordType& type, qint64 id, QStringView field, const QVariant& value) {
  if (!owns(type)) return false;
  const FieldDef* f = type.field(field);
  if (!f) return fail(QStringLiteral("no column %1 in %2").arg(field.toString(), type.table));
  // The column is written under the descriptor's spelling of the name, whatever letter case field
  // used.
  QString sets = quote_identifier(f->name) + QStringLiteral("=?");
  QVariantList values{storage_value(f->kind, value)};
  for (const FieldDef& m : type.fields) {
    // Every ModTime column other than the one being written gets the current time. Writing a
    // ModTime column itself keeps the caller's value.
    if (m.kind == FieldKind::ModTime && &m != f) {
      sets += QStringLiteral(", ") + quote_identifier(m.name) + QStringLiteral("=?");
      values << QVariant::fromValue<qint64>(mod_time_now());
    }
  }
  values << QVariant::fromValue(id);
  if (!execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(quote_identifier(type.table), sets), values))
    return false;
  if (db_.changes() == 0) return fail(QStringLiteral("no row with this ID"));
  return true;
}

bool Store::delete_record(const RecordType& type, qint64 id) {
  if (!owns(type)) return false;
  if (!execute(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(quote_identifier(type.table)),
               {QVariant::fromValue(id)}))
    return false;
  // As in update, a missing row is reported as a failure.
  if (db_.changes() == 0) return fail(QStringLiteral("no row with this ID"));
  return true;
}

std::optional<Record> Store::retrieve(const RecordType& type, qint64 id) {
  // Goes through prepare, which refuses a descriptor the store does not own and turns the filter
  // into " WHERE ID=?".
  RecordCursor cursor = prepare(type, QStringLiteral("ID=?"), {QVariant::fromValue(id)});
  Record rec(type);
  if (!cursor.fill_one(rec)) {
    // When no row matches, last_error_ is left as it was, so a missing record and an error both
    // give nullopt.
    if (!cursor.ok()) last_error_ = cursor.error();
    return std::nullopt;
  }
  return rec;
}

std::optional<QVariant> Store::one_field_value(const RecordType& type, QStringView field, const QString& where,
                                               const QVariantList& params) {
  if (!owns(type)) return std::nullopt;
  FieldKind kind = FieldKind::Id;
  QString column = QStringLiteral("ID");
  // ID is accepted for any type even though it is not among the fields, and it is read as
  // FieldKind::Id.
  if (field.compare(u"ID", Qt::CaseInsensitive) != 0) {
    const FieldDef* f = type.field(field);
    if (!f) {
      fail(QStringLiteral("no column %1 in %2").arg(field.toString(), type.table));
      return std::nullopt;
    }
    kind = f->kind;
    column = quote_identifier(f->name);
  }
  // LIMIT 1 follows the where suffix, so only the first row in the query's order is read.
  Statement st(db_.handle(), QStringLiteral("SELECT %1 FROM %2%3 LIMIT 1")
                                 .arg(column, quote_identifier(type.table), where_suffix(where)));
  if (!st.ok() || !st.bind_all(params)) {
    engine_fail(st.error());
    return std::nullopt;
  }
  const Statement::Step s = st.step();
  // No row is not an error: it gives nullopt without calling engine_fail.
  if (s == Statement::Step::Error) engine_fail(st.error());
  if (s != Statement::Step::Row) return std::nullopt;
  return read_value(st, 0, kind);
}

RecordCursor Store::prepare(const RecordType& type, const QString& where, const QVariantList& params) {
  if (!owns(type)) return RecordCursor();
  Statement st(db_.handle(), QStringLiteral("SELECT %1 FROM %2%3")
                                 .arg(column_list(type), quote_identifier(type.table), where_suffix(where)));
  if (!st.ok() || !st.bind_all(params)) {
    engine_fail(st.error());
    return RecordCursor();
  }
  // The statement moves into the cursor, with this store as the owner that receives its error
  // reports, so the store must outlive the cursor.
  return RecordCursor(std::move(st), type, this);
}

std::vector<Record> Store::retrieve_list(const RecordType& type, const QString& where, const QVariantList& params) {
  std::vector<Record> out;
  RecordCursor cursor = prepare(type, where, params);
  // One Record is filled for each row and copied into the list. A step error ends the list early,
  // with the error in last_error_.
  Record rec(type);
  while (cursor.fill_one(rec)) out.push_back(rec);
  return out;
}

std::optional<QueryResult> Store::execute_list(const QList<const RecordType*>& types, const QString& sql,
                                               const QVariantList& params) {
  // The SQL comes whole from the caller; Statement still refuses a text that holds more than one
  // statement.
  Statement st(db_.handle(), sql);
  if (!st.ok() || !st.bind_all(params)) {
    engine_fail(st.error());
    return std::nullopt;
  }
  QueryResult result;
  const int n = st.column_count();
  for (int i = 0; i < n; ++i) {
    QueryColumn col;
    col.name = st.column_name(i);
    col.declared_type = st.column_decltype(i);
    col.table = st.column_table_name(i);
    const QString origin = st.column_origin_name(i);
    // Each column's kind is found in three steps. First comes its source column in the table it
    // comes from, which resolves an alias such as SELECT ID AS k FROM TU to Id. Next comes its
    // result name among types. Last comes a guess from the declared type, with known left false.
    const RecordType* owner = col.table.isEmpty() ? nullptr : find_record_type(col.table);
    if (owner && column_kind({owner}, origin, &col.kind))
      col.known = true;
    else if (column_kind(types, col.name, &col.kind))
      col.known = true;
    else
      col.kind = kind_from_declared_type(col.declared_type);
    result.columns << col;
  }
  for (;;) {
    const Statement::Step s = st.step();
    if (s == Statement::Step::Done) break;
    if (s == Statement::Step::Error) {
      engine_fail(st.error());
      return std::nullopt;
    }
    QVector<QVariant> row;
    row.reserve(n);
    // Cells are kept as the engine stored them; the column kinds tell the caller how to read them.
    for (int i = 0; i < n; ++i) row << st.column_value(i);
    result.rows << row;
  }
  return result;
}

// Steps until Done and drops any rows, so changes() and last_insert_rowid() read afterwards
// describe this statement.
bool Store::execute(const QString& sql, const QVariantList& params) {
  Statement st(db_.handle(), sql);
  if (!st.ok() || !st.bind_all(params)) return engine_fail(st.error());
  for (;;) {
    const Statement::Step s = st.step();
    if (s == Statement::Step::Done) return true;
    if (s == Statement::Step::Error) return engine_fail(st.error());
  }
}

}  // namespace store
