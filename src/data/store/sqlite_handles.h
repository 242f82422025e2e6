#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// Thin owners of SQLCipher's C handles: a connection closes itself, a
// statement finalizes itself. Values go in only as bound parameters.
namespace store {

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;

  // Opens the file read-write, creating it when missing. False on failure,
  // with the engine's message in `error`.
  bool open(const QString& path, QString* error);
  // Hands the page-encryption key to the codec with its explicit length. It
  // never fails by itself: a wrong key shows at the first read.
  bool apply_key(const QByteArray& key);
  // Runs SQL text without parameters (pragmas, DDL). Never give it values.
  bool exec(const QString& sql, QString* error = nullptr);
  void close();

  bool is_open() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }
  QString last_error() const;
  qint64 last_insert_rowid() const;
  int changes() const;

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  enum class Step { Row, Done, Error };

  Statement() = default;
  Statement(sqlite3* db, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;

  bool ok() const { return stmt_ != nullptr; }
  QString error() const { return error_; }

  // Binds by 1-based position. An invalid or null variant binds NULL, a
  // QByteArray a blob, a bool 0/1, whole numbers an integer, floating ones a
  // double; anything else its text.
  bool bind(int index, const QVariant& value);
  bool bind_all(const QVariantList& values);
  int parameter_count() const;

  Step step();
  bool reset();

  int column_count() const;
  QString column_name(int i) const;
  QString column_decltype(int i) const;       // "" when the column has none
  QString column_table_name(int i) const;     // "" for an expression
  QString column_origin_name(int i) const;    // "" for an expression
  int column_type(int i) const;               // SQLITE_INTEGER, ...
  bool column_is_null(int i) const;
  qint64 column_int64(int i) const;
  double column_double(int i) const;
  QString column_text(int i) const;
  QByteArray column_blob(int i) const;
  // The cell by its stored type: qint64, double, QString, QByteArray, or an
  // invalid QVariant for NULL.
  QVariant column_value(int i) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  QString error_;
};

}  // namespace store
