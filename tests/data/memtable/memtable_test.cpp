/*
 * Checks an in-memory table of typed columns and the item model that shows it. sample_table builds
 * an eight-column layout, which the tests fill through append_row and set_value and read back
 * through typed getters. MemTableModel is attached to a table and is checked to follow its row
 * inserts, value changes and batched resets, to format numbers, dates and check boxes, and to
 * outlive the table.
 */
#include <gtest/gtest.h>

#include <QDate>


#include "data/memtable/memtable.h"
#include "data/memtable/memtable_model.h"

using memtable::Column;
using memtable::ColumnType;

namespace {

// Columns take indexes 0 to 7 in the order listed; later tests use both names and indexes (3 is
// "tak", 4 "oc", 5 "data_wpr").
MemTable sample_table() {
  MemTable t;
  t.set_columns({{"ID", ColumnType::Integer, 0},
                 memtable::text_column("Nazwa"),
                 {"opis", ColumnType::Memo, 0},
                 {"tak", ColumnType::Boolean, 0},
                 {"oc", ColumnType::Float, 0},
                 {"data_wpr", ColumnType::DateTime, 0},
                 {"logo", ColumnType::Blob, 0},
                 memtable::text_column("Łódź")});
  // The table is returned open, because a closed table refuses rows and values.
  t.open();
  return t;
}

}  // namespace

TEST(MemTable, LooksUpNamesIgnoringAsciiCaseOnly) {
  const MemTable t = sample_table();
  // Lookup folds only ASCII letters, so "id" finds "ID" while "łódź" misses "Łódź".
  EXPECT_EQ(t.column_index(u"id"), 0);
  EXPECT_EQ(t.column_index(u"NAZWA"), 1);
  EXPECT_EQ(t.column_index(u"Opis"), 2);
  EXPECT_EQ(t.column_index(u"Łódź"), 7);
  EXPECT_EQ(t.column_index(u"łódź"), -1);  // Polish letters keep their case
  EXPECT_EQ(t.column_index(u"missing"), -1);
}

TEST(MemTable, DuplicateColumnNamesKeepTheFirst) {
  MemTable t;
  // "kom" and "Kom" differ only in ASCII case, so they clash; set_columns returns false and keeps
  // only the first, a Text column.
  EXPECT_FALSE(t.set_columns({memtable::text_column("kom"), {"Kom", ColumnType::Memo, 0}}));
  ASSERT_EQ(t.column_count(), 1);
  EXPECT_EQ(t.columns()[0].type, ColumnType::Text);
}

TEST(MemTable, CutsTextColumnsTo250UnitsButNotMemos) {
  MemTable t = sample_table();
  const int r = t.append_row();
  const QString long_text(251, QChar(u'x'));
  // A Text column keeps at most 250 UTF-16 units; a Memo keeps all 251.
  t.set_value(r, u"nazwa", long_text);
  t.set_value(r, u"opis", long_text);
  EXPECT_EQ(t.text(r, u"nazwa").size(), 250);
  EXPECT_EQ(t.text(r, u"opis").size(), 251);

  // A character outside the basic plane is never split in half.
  const QString with_pair = QString(249, QChar(u'a')) + QString::fromUcs4(U"\U0001F697");
  // 249 letters plus a surrogate pair make 251 units; a cut at 250 would split the pair, so the
  // whole pair goes and 249 units remain.
  t.set_value(r, u"nazwa", with_pair);
  EXPECT_EQ(t.text(r, u"nazwa"), QString(249, QChar(u'a')));
}

TEST(MemTable, ConvertsValuesToTheColumnType) {
  MemTable t = sample_table();
  const int r = t.append_row();
  struct Case {
    const char16_t* column;
    QVariant in;
    QVariant out;  // invalid = null
  };
  // Text that does not parse whole ("4x", or "81,5" with a comma) becomes null; 7.9 into an
  // integer gives 7; only 1 makes a Boolean true; dates become serials, so 1900-04-10 is 101 and
  // "2024-01-02" is 45293.
  const Case cases[] = {
      {u"ID", QVariant(QStringLiteral("42")), QVariant::fromValue<qint64>(42)},
      {u"ID", QVariant(QStringLiteral("4x")), QVariant()},
      {u"ID", QVariant(7.9), QVariant::fromValue<qint64>(7)},
      {u"tak", QVariant::fromValue<qint64>(1), QVariant(true)},
      {u"tak", QVariant::fromValue<qint64>(2), QVariant(false)},
      {u"tak", QVariant(true), QVariant(true)},
      {u"oc", QVariant(QStringLiteral("81.5")), QVariant(81.5)},
      {u"oc", QVariant(QStringLiteral("81,5")), QVariant()},
      {u"oc", QVariant::fromValue<qint64>(3), QVariant(3.0)},
      {u"data_wpr", QVariant(QDate(1900, 4, 10)), QVariant(101.0)},
      {u"data_wpr", QVariant(QStringLiteral("2024-01-02")), QVariant(45293.0)},
      {u"logo", QVariant(QByteArray("\x89PNG", 4)), QVariant(QByteArray("\x89PNG", 4))},
      {u"Nazwa", QVariant(), QVariant()},
  };
  for (const Case& c : cases) {
    // set_value succeeds even when the converted value is null.
    ASSERT_TRUE(t.set_value(r, QStringView(c.column), c.in));
    EXPECT_EQ(t.value(r, QStringView(c.column)), c.out) << QString::fromUtf16(c.column).toStdString();
  }
}

TEST(MemTable, ClosedTableRefusesRowsAndValues) {
  MemTable t = sample_table();
  t.append_row();
  t.close();
  EXPECT_FALSE(t.is_open());
  // Closing drops the rows but keeps the column layout.
  EXPECT_EQ(t.row_count(), 0);
  EXPECT_EQ(t.append_row(), -1);
  EXPECT_FALSE(t.set_value(0, u"nazwa", "x"));
  EXPECT_EQ(t.column_count(), 8);  // the layout stays until replaced
}

TEST(MemTable, TypedReadsGiveEmptyValuesForNull) {
  MemTable t = sample_table();
  const int r = t.append_row();
  EXPECT_TRUE(t.is_null(r, u"tak"));
  // Null cells and unknown columns read as the type's empty value: false, 0, 0.0 or an empty
  // string.
  EXPECT_FALSE(t.boolean(r, u"tak"));
  EXPECT_EQ(t.integer(r, u"id"), 0);
  EXPECT_EQ(t.number(r, u"oc"), 0.0);
  EXPECT_EQ(t.text(r, u"nazwa"), QString());
  EXPECT_EQ(t.integer(r, u"no such column"), 0);
}

TEST(MemTableModel, FollowsTheTableAndBatchesAsOneReset) {
  MemTable t = sample_table();
  MemTableModel model(&t);
  // The lambdas capture these counters by reference, so each signal the model sends is counted
  // here.
  int resets = 0, inserts = 0, changes = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });

  const int r = t.append_row();
  EXPECT_EQ(inserts, 1);
  t.set_value(r, u"oc", 1234.5);
  ASSERT_EQ(changes, 1);
  // The display text uses a comma as the decimal separator, while EditRole gives the stored double
  // unchanged.
  EXPECT_EQ(model.index(r, 4).data().toString(), QStringLiteral("1234,5"));
  EXPECT_EQ(model.index(r, 4).data(Qt::EditRole), QVariant(1234.5));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nazwa"));

  {
    // While the guard lives, the ten appends and sets send no row or change signals; one
    // modelReset follows when it leaves scope, so inserts and changes stay at 1.
    MemTable::ResetGuard batch(t);
    for (int i = 0; i < 10; ++i) t.set_value(t.append_row(), u"nazwa", QString::number(i));
  }
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(inserts, 1);
  EXPECT_EQ(changes, 1);
  // One row from before plus ten from the batch gives 11; row 10 holds the last value, "9".
  EXPECT_EQ(model.rowCount(), 11);
  EXPECT_EQ(model.index(10, 1).data().toString(), QStringLiteral("9"));
}

TEST(MemTableModel, ShowsBooleansAsChecksAndDatesAsText) {
  MemTable t = sample_table();
  MemTableModel model(&t);
  model.set_editable(true);
  const int r = t.append_row();
  // The Polish short form: day first, the time to the minute.
  t.set_value(r, u"data_wpr", 45293.5);
  // 45293.5 is 2024-01-02 at noon, shown day first with the time to the minute.
  EXPECT_EQ(model.index(r, 5).data().toString(), QStringLiteral("02.01.2024 12:00"));
  // 46357 is 2026-12-01 and the fraction is 10:20:30; the display drops the seconds.
  t.set_value(r, u"data_wpr", 46357.0 + (10 * 3600 + 20 * 60 + 30) / 86400.0);
  EXPECT_EQ(model.index(r, 5).data().toString(), QStringLiteral("01.12.2026 10:20"));
  t.set_value(r, u"data_wpr", 45293.0);
  // A whole serial has no time of day, so only the date is shown.
  EXPECT_EQ(model.index(r, 5).data().toString(), QStringLiteral("02.01.2024"));
  EXPECT_EQ(model.index(r, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // Once the model is editable, a CheckStateRole edit on the Boolean column writes true into the
  // table.
  EXPECT_TRUE(model.setData(model.index(r, 3), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(t.boolean(r, u"tak"));
}

TEST(MemTableModel, SurvivesTheTableGoingFirst) {
  auto t = std::make_unique<MemTable>(sample_table());
  MemTableModel model(t.get());
  // After the table is destroyed, the model reports no table and no rows.
  t.reset();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.table(), nullptr);
}

// set_cell stores a value as given; a Boolean column holding a number must
// still paint as a check box instead of throwing.
TEST(MemTableModel, BooleanColumnHoldingAnotherValueShowsUnchecked) {
  MemTable t = sample_table();
  MemTableModel model(&t);
  const int r = t.append_row();
  // set_cell writes by index without converting, so the Boolean column can hold the integer 1,
  // which shows unchecked; only a stored true shows checked.
  ASSERT_TRUE(t.set_cell(r, 3, memtable::Value(qint64(1))));
  EXPECT_EQ(model.index(r, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  ASSERT_TRUE(t.set_cell(r, 3, memtable::Value(true)));
  EXPECT_EQ(model.index(r, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}
