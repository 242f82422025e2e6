/*
 * Wraps the engine's connection and prepared-statement handles in move-only owners. A Statement
 * borrows the raw handle that Connection::handle() returns and keeps its own error text. Callers
 * check ok() after construction, then bind, step until Done and read the columns of the current
 * row. A moved-from object holds null handles, so its destructor releases nothing.
 */
#include "data/store/sqlite_handles.h"

#include <sqlite3.h>

#include <utility>

namespace store {

// ---- Connection

Connection::~Connection() { close(); }

// The source is left with a null handle, so its destructor does nothing.
Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // The current file is closed before the other handle is taken over.
    close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

bool Connection::open(const QString& path, QString* error) {
  // Reopening closes any earlier file first, so an old handle is not left open.
  close();
  const QByteArray file = path.toUtf8();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // The engine may return a handle even when opening fails. Its message is more precise than the
    // generic text for the code, and the handle still has to be closed.
    if (error) *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (db) sqlite3_close_v2(db);
    return false;
  }
  // With extended codes on, errors report values such as SQLITE_CONSTRAINT_UNIQUE rather than only
  // the category; Store::engine_fail masks them back.
  sqlite3_extended_result_codes(db, 1);
  db_ = db;
  return true;
}

bool Connection::apply_key(const QByteArray& key) {
  if (!db_) return false;
  // Passing the explicit length keeps any key bytes that follow an embedded zero byte.
  return sqlite3_key(db_, key.constData(), static_cast<int>(key.size())) == SQLITE_OK;
}

bool Connection::exec(const QString& sql, QString* error) {
  if (!db_) {
    if (error) *error = QStringLiteral("database not open");
    return false;
  }
  char* msg = nullptr;
  // Unlike Statement, this runs every statement in the text, one after another.
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    if (error) *error = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
    // The message is allocated by the engine and must be freed with its allocator; freeing null
    // does nothing.
    sqlite3_free(msg);
    return false;
  }
  return true;
}

void Connection::close() {
  if (db_) {
    // close_v2 defers the close until every statement is finalized, so a
    // forgotten statement cannot keep the file in a half-closed state.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

QString Connection::last_error() const {
  return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("database not open");
}

qint64 Connection::last_insert_rowid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Connection::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

// ---- Statement

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
  if (!db_) {
    error_ = QStringLiteral("database not open");
    return;
  }
  const QByteArray text = sql.toUtf8();
  const char* tail = nullptr;
  // On failure the half-made statement is finalized; finalizing a null statement does nothing.
  if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, &tail) != SQLITE_OK) {
    error_ = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return;
  }
  // A text of only blanks or comments prepares without error but yields no statement.
  if (!stmt_) {
    error_ = QStringLiteral("empty statement");
    return;
  }
  // One statement per text: a second statement after a ";" is refused, so a
  // where-clause can never smuggle in another command.
  while (tail && *tail && (*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n' || *tail == ';'))
    ++tail;
  // "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused, and so is an SQL comment after the
  // semicolon.
  if (tail && *tail) {
    error_ = QStringLiteral("more than one SQL statement");
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      error_(std::move(other.error_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The old statement is finalized before the other one is taken over.
    if (stmt_) sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool Statement::bind(int index, const QVariant& value) {
  if (!stmt_) return false;
  int rc = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(stmt_, index);
  } else {
    switch (value.typeId()) {
      // Bool is matched before the integer types, so it binds exactly 0 or 1.
      case QMetaType::Bool:
        rc = sqlite3_bind_int64(stmt_, index, value.toBool() ? 1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Char:
      case QMetaType::SChar:
      case QMetaType::UChar:
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
        break;
      case QMetaType::ULong:
      case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value.toULongLong()));
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt_, index, value.toDouble());
        break;
      // SQLITE_TRANSIENT makes the engine copy the bytes at once. This is needed because bytes,
      // like text below, is destroyed at the end of its case.
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A null data pointer would bind NULL; an empty blob stays a blob.
        rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                             : sqlite3_bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                                                 SQLITE_TRANSIENT);
        break;
      }
      default: {
        // Every other type, QString and QDateTime included, binds the UTF-8 form of
        // QVariant::toString().
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
  if (rc != SQLITE_OK) {
    // The connection's message is copied at once, before a later call can replace it.
    error_ = QString::fromUtf8(sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool Statement::bind_all(const QVariantList& values) {
  if (!stmt_) return false;
  // The count must match exactly, and nothing is bound when it does not: one ? with two values is
  // refused.
  if (values.size() != parameter_count()) {
    error_ = QStringLiteral("expected %1 bound values, got %2").arg(parameter_count()).arg(values.size());
    return false;
  }
  // Positions are 1-based, so list element i goes to parameter i+1.
  for (int i = 0; i < values.size(); ++i)
    if (!bind(i + 1, values[i])) return false;
  return true;
}

int Statement::parameter_count() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0; }

Statement::Step Statement::step() {
  if (!stmt_) return Step::Error;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return Step::Row;
  if (rc == SQLITE_DONE) return Step::Done;
  // Any other code, busy or a constraint among them, becomes Error with the connection's message.
  error_ = QString::fromUtf8(sqlite3_errmsg(db_));
  return Step::Error;
}

bool Statement::reset() {
  if (!stmt_) return false;
  // The result of reset, which repeats the last step's error, is ignored. clear_bindings then sets
  // every parameter to NULL, so a reused statement must be bound again.
  sqlite3_reset(stmt_);
  return sqlite3_clear_bindings(stmt_) == SQLITE_OK;
}

int Statement::column_count() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

namespace {
QString from_c(const char* s) { return s ? QString::fromUtf8(s) : QString(); }
}  // namespace

// The name, declared-type and origin accessors describe the prepared statement. The value
// accessors from column_type on read the row that the last step() returned.
QString Statement::column_name(int i) const { return from_c(sqlite3_column_name(stmt_, i)); }
QString Statement::column_decltype(int i) const { return from_c(sqlite3_column_decltype(stmt_, i)); }
QString Statement::column_table_name(int i) const { return from_c(sqlite3_column_table_name(stmt_, i)); }
QString Statement::column_origin_name(int i) const { return from_c(sqlite3_column_origin_name(stmt_, i)); }
int Statement::column_type(int i) const { return sqlite3_column_type(stmt_, i); }
bool Statement::column_is_null(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
qint64 Statement::column_int64(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::column_double(int i) const { return sqlite3_column_double(stmt_, i); }

QString Statement::column_text(int i) const {
  // The text is fetched before its length, so the byte count is that of the UTF-8 form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  const int size = sqlite3_column_bytes(stmt_, i);
  return text ? QString::fromUtf8(text, size) : QString();
}

QByteArray Statement::column_blob(int i) const {
  const void* data = sqlite3_column_blob(stmt_, i);
  const int size = sqlite3_column_bytes(stmt_, i);
  // A zero-length blob comes back as a null pointer and gives an empty QByteArray.
  return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
}

QVariant Statement::column_value(int i) const {
  // The cell's stored type, not the column's declared type, chooses the variant type; NULL and any
  // other case give an invalid QVariant.
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
      return QVariant::fromValue<qint64>(column_int64(i));
    case SQLITE_FLOAT:
      return QVariant(column_double(i));
    case SQLITE_TEXT:
      return QVariant(column_text(i));
    case SQLITE_BLOB:
      return QVariant(column_blob(i));
    default:
      return QVariant();
  }
}

}  // namespace store
