#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <variant>
#include <vector>

// The in-memory table behind every grid of the program: a column layout
// (name, type, size) and rows of nullable values. A query result replaces
// both at once (see bind_to_kb); views follow changes through observers.
namespace memtable {

enum class ColumnType {
  Text,      // cut to `size` UTF-16 units (250 unless told otherwise)
  Memo,      // unlimited text
  Integer,   // 64-bit
  Boolean,
  Float,     // double
  DateTime,  // day serial: days since 1899-12-30, the fraction the time of day
  Blob,      // raw bytes
};

inline constexpr int kTextSize = 250;

struct Column {
  QString name;
  ColumnType type = ColumnType::Text;
  int size = 0;  // text columns only: the most UTF-16 units a value keeps

  bool operator==(const Column&) const = default;
};

// A text column of the usual size.
inline Column text_column(const QString& name) { return {name, ColumnType::Text, kTextSize}; }

// A value as it is kept: the alternative follows the column type (text and
// memo: QString; integer: qint64; Boolean: bool; float and date-time: double;
// blob: QByteArray). No value is null.
using Value = std::variant<QString, qint64, bool, double, QByteArray>;
using Cell = std::optional<Value>;
using Row = std::vector<Cell>;

// Converts `value` to what a column of `column` keeps. An invalid or null
// variant gives null; so does a value that cannot be read as the type (a
// number column given "abc"). Texts are cut to the column's size. Numbers in
// text are read in the C locale, never through the C library's parsers.
Cell cell_for(const Column& column, const QVariant& value);
// The variant of a cell: invalid for null, else QString, qint64, bool, double
// or QByteArray.
QVariant to_variant(const Cell& cell);

// `text` cut to at most `size` UTF-16 units; a surrogate pair is never split.
QString cut_text(const QString& text, int size);

// Views of a table register here to hear about every change.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void table_about_to_reset() = 0;
  virtual void table_reset() = 0;
  virtual void rows_about_to_insert(int first, int last) = 0;
  virtual void rows_inserted() = 0;
  virtual void rows_about_to_remove(int first, int last) = 0;
  virtual void rows_removed() = 0;
  virtual void value_changed(int row, int column) = 0;
  // The table object is going away.
  virtual void table_destroyed() = 0;
};

class MemTable {
 public:
  MemTable() = default;
  ~MemTable();
  // Copies take columns, rows and the open state, never the observers.
  MemTable(const MemTable& other);
  MemTable& operator=(const MemTable& other);

  // ---- layout
  const std::vector<Column>& columns() const { return columns_; }
  int column_count() const { return static_cast<int>(columns_.size()); }
  // Index of the column named `name`, ASCII letters compared without case;
  // -1 when there is none.
  int column_index(QStringView name) const;
  bool has_column(QStringView name) const { return column_index(name) >= 0; }
  const Column* column(QStringView name) const;
  // Closes the table and replaces its layout. A name already present is
  // skipped (the first wins); false when that happened.
  bool set_columns(std::vector<Column> columns);

  // ---- state: an open table can hold rows; closing drops them
  bool is_open() const { return open_; }
  void open();
  void close();

  // ---- rows (all fail quietly on a closed table or a bad index)
  int row_count() const { return static_cast<int>(rows_.size()); }
  // Appends an all-null row; its index, -1 when closed.
  int append_row();
  bool remove_row(int row);
  void clear_rows();

  // ---- values
  const Cell& cell(int row, int column) const;
  bool is_null(int row, int column) const { return !cell(row, column).has_value(); }
  bool is_null(int row, QStringView name) const;
  QVariant value(int row, int column) const { return to_variant(cell(row, column)); }
  QVariant value(int row, QStringView name) const;
  // Stores `value` converted to the column's type (see cell_for). False for a
  // closed table, a bad row or an unknown column.
  bool set_value(int row, int column, const QVariant& value);
  bool set_value(int row, QStringView name, const QVariant& value);
  bool set_null(int row, QStringView name) { return set_value(row, name, QVariant()); }
  bool set_cell(int row, int column, Cell cell);

  // Typed reads; null (or a missing column) reads as the empty value.
  QString text(int row, QStringView name) const;
  qint64 integer(int row, QStringView name) const;
  bool boolean(int row, QStringView name) const;
  double number(int row, QStringView name) const;  // float, integer or date-time
  QByteArray blob(int row, QStringView name) const;

  // Swaps layout, rows and open state with `other` (observers stay where they
  // are); this table's observers see one reset.
  void take_contents_of(MemTable& other);

  // ---- observers
  void add_observer(Observer* observer);
  void remove_observer(Observer* observer);

  // While a guard lives, views hear nothing of single changes; when the last
  // guard ends they get one reset. It does the job of detaching a table's
  // controls during a fill, so a grid repaints once.
  class ResetGuard {
   public:
    explicit ResetGuard(MemTable& table);
    ~ResetGuard();
    ResetGuard(const ResetGuard&) = delete;
    ResetGuard& operator=(const ResetGuard&) = delete;

   private:
    MemTable& table_;
  };

 private:
  bool quiet() const { return batch_depth_ > 0; }
  void begin_batch();
  void end_batch();
  template <typename F>
  void notify(F&& f) {
    if (quiet()) return;
    const std::vector<Observer*> copy = observers_;
    for (Observer* o : copy) f(o);
  }

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  bool open_ = false;
  std::vector<Observer*> observers_;
  int batch_depth_ = 0;
};

}  // namespace memtable

using memtable::MemTable;
