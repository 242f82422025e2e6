/*
 * Tests that quote::bind_to_kb fills a MemTable from a query on a store. Column types come from
 * the record types passed in, cells are read by the stored data rules, and Text columns are cut to
 * their size while memo columns are not. On failure the old table is kept and one message goes to
 * the callback. Each test gets a fresh Dane store in a temporary folder, inserts rows with plain
 * SQL and collects every message in toasts_. The last tests call create_tt and the orm_int,
 * orm_float and orm_column_type helpers directly.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <clocale>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "data/store/value_rules.h"
#include "data/bind_to_kb.h"
#include "data/orm_cells.h"
#include "quote/quote_record.h"
#include "quote/quote_record_init.h"
#include "support/temp_folder.h"

using memtable::ColumnType;

namespace {

class BindToKb : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test connects with key "klucz" to a new file in its own folder, so no rows carry over
    // between tests.
    db_ = store::Store::connect(*store::CreateDaneModel(), {dir_.file("tu_dane_u.db"), "klucz", false, {}});
    ASSERT_TRUE(db_);
    ASSERT_TRUE(db_->create_missing_tables());
  }

  qint64 insert(const QString& columns, const QVariantList& values) {
    QString marks;
    // One mark per value, so three values give "?,?,?" and the values are bound rather than
    // written into the SQL.
    for (int i = 0; i < values.size(); ++i) marks += i ? ",?" : "?";
    EXPECT_TRUE(db_->execute("insert into Dane(" + columns + ") values(" + marks + ")", values))
        << db_->last_error().toStdString();
    // The new row's id lets a test query exactly that row, as BindsParametersAndFindsTheRow does.
    return db_->connection().last_insert_rowid();
  }

  bool bind(MemTable& t, const QString& sql, const QVariantList& params = {}) {
    // Only the Dane record type is passed, so column types are looked up there; each message is
    // appended to toasts_.
    return quote::bind_to_kb({&store::Dane()}, t, sql, params, db_.get(),
                             [this](const QString& text) { toasts_ << text; });
  }

  // Declared before db_, so members are destroyed in reverse order and the store closes before its
  // folder goes.
  test_support::TempFolder dir_;
  std::unique_ptr<store::Store> db_;
  QStringList toasts_;
};

ColumnType type_of(const MemTable& t, const char16_t* name) {
  const memtable::Column* c = t.column(QStringView(name));
  EXPECT_NE(c, nullptr) << QString::fromUtf16(name).toStdString();
  // Falls back to Blob on a missing column, so the failed expectation is reported and the test
  // goes on instead of dereferencing null.
  return c ? c->type : ColumnType::Blob;
}

}  // namespace

TEST_F(BindToKb, TakesColumnTypesFromTheRecordTypes) {
  MemTable t;
  ASSERT_TRUE(bind(t, "select * from dane limit 1"));
  EXPECT_TRUE(toasts_.isEmpty());
  EXPECT_TRUE(t.is_open());
  EXPECT_EQ(t.row_count(), 0);  // no rows: still the full layout
  EXPECT_EQ(t.column_count(), 33);  // ID and every column but the document `Inne`
  EXPECT_FALSE(t.has_column(u"Inne"));
  EXPECT_EQ(t.columns()[0].name, QStringLiteral("ID"));
  const struct {
    const char16_t* name;
    ColumnType type;
  } expected[] = {{u"ID", ColumnType::Integer},       {u"Time", ColumnType::DateTime},
                  {u"nazwisko", ColumnType::Text},    {u"data_od", ColumnType::DateTime},
                  {u"rodzaj_poj", ColumnType::Integer}, {u"mockw", ColumnType::Float},
                  {u"zzagranicy", ColumnType::Boolean}, {u"przebieg", ColumnType::Text}};
  for (const auto& e : expected) EXPECT_EQ(type_of(t, e.name), e.type) << QString::fromUtf16(e.name).toStdString();
  EXPECT_EQ(t.column(u"nazwisko")->size, 250);
}

TEST_F(BindToKb, ReadsBlobsFromTheCatalogue) {
  auto tu = store::Store::connect(*store::CreateTuModel(), {dir_.file("serwery.db"), {}, false, {}});
  ASSERT_TRUE(tu && tu->create_missing_tables());
  // The size is given explicitly so the zero byte inside the data is kept rather than ending the
  // array.
  const QByteArray png("\x89PNG\r\n\x1a\n\0\x01", 10);
  ASSERT_TRUE(tu->execute("insert into TU(nazwa, logo, tak, wait) values(?,?,?,?)",
                          {QStringLiteral("Demo"), png, qint64(1), 1.5}));
  MemTable t;
  ASSERT_TRUE(quote::bind_to_kb({&store::TU()}, t, "select id, nazwa, logo, tak, wait from TU", tu.get(), {}));
  EXPECT_EQ(type_of(t, u"logo"), ColumnType::Blob);
  EXPECT_EQ(type_of(t, u"tak"), ColumnType::Boolean);
  EXPECT_EQ(type_of(t, u"wait"), ColumnType::Float);
  ASSERT_EQ(t.row_count(), 1);
  EXPECT_EQ(t.blob(0, u"logo"), png);
  EXPECT_TRUE(t.boolean(0, u"tak"));
  EXPECT_EQ(t.number(0, u"wait"), 1.5);
}

TEST_F(BindToKb, CutsTextButNotMemoColumns) {
  // 251 characters, one more than the 250 that nazwisko's size allows, so a cut is visible as a
  // length of 250.
  const QString long_text(251, QChar(u'ż'));
  insert("nazwisko", {long_text});
  MemTable t;
  // The same value under different aliases: opis, Kom and m_x become Memo and keep all 251
  // characters, while OPIS2 and M_y stay Text and are cut.
  ASSERT_TRUE(bind(t,
                   "select nazwisko, nazwisko as opis, nazwisko as Kom, nazwisko as m_x, "
                   "nazwisko as OPIS2, nazwisko as M_y from dane"));
  EXPECT_EQ(t.text(0, u"nazwisko").size(), 250);
  EXPECT_EQ(type_of(t, u"opis"), ColumnType::Memo);
  EXPECT_EQ(type_of(t, u"Kom"), ColumnType::Memo);
  EXPECT_EQ(type_of(t, u"m_x"), ColumnType::Memo);
  EXPECT_EQ(type_of(t, u"OPIS2"), ColumnType::Text);
  EXPECT_EQ(type_of(t, u"M_y"), ColumnType::Text);
  EXPECT_EQ(t.text(0, u"opis"), long_text);
  EXPECT_EQ(t.text(0, u"Kom"), long_text);
  EXPECT_EQ(t.text(0, u"m_x"), long_text);
  EXPECT_EQ(t.text(0, u"M_y").size(), 250);

  // "OPIS" in any case is memo; "kom" only as written.
  MemTable u;
  ASSERT_TRUE(bind(u, "select nazwisko as OPIS, nazwisko as kom from dane"));
  EXPECT_EQ(type_of(u, u"OPIS"), ColumnType::Memo);
  EXPECT_EQ(type_of(u, u"kom"), ColumnType::Text);
}

TEST_F(BindToKb, ReadsCellsByTheStoredDataRules) {
  struct Row {
    QVariant zzagranicy, data_od, mockw, rodzaj_poj;
  };
  const Row rows[] = {
      {qint64(2), QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("12abc")},
      {qint64(1), qint64(0), QStringLiteral("81.5"), QStringLiteral(" - 5")},
      {QStringLiteral("1abc"), QStringLiteral("1900-04-09T00:00:00"), 77.2, 3.7},
      {QStringLiteral("01"), QStringLiteral("1900-04-10T00:00:00"), QVariant(), QVariant()},
  };
  // Awkward stored values: empty text, zero, numbers written as text with junk or spaces, a float
  // where an integer belongs, and nulls.
  for (const Row& r : rows) insert("zzagranicy, data_od, mockw, rodzaj_poj", {r.zzagranicy, r.data_od, r.mockw, r.rodzaj_poj});

  // The process locale must not change how numbers are read.
  const std::string old_locale = std::setlocale(LC_NUMERIC, nullptr);
  // Polish number formatting uses a decimal comma, so a reader that followed the C locale would
  // misread "81.5".
  std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
  MemTable t;
  const bool ok = bind(t, "select zzagranicy, data_od, mockw, rodzaj_poj from dane order by id");
  // Restored before the ASSERT below, so a failed bind cannot leave the process locale changed for
  // later tests.
  std::setlocale(LC_NUMERIC, old_locale.c_str());
  ASSERT_TRUE(ok);
  ASSERT_EQ(t.row_count(), 4);

  // Here 2 reads as false, while 1, "1abc" and "01" read as true.
  EXPECT_EQ(t.value(0, u"zzagranicy"), QVariant(false));
  EXPECT_EQ(t.value(1, u"zzagranicy"), QVariant(true));
  EXPECT_EQ(t.value(2, u"zzagranicy"), QVariant(true));
  EXPECT_EQ(t.value(3, u"zzagranicy"), QVariant(true));

  EXPECT_TRUE(t.is_null(0, u"data_od"));  // empty
  EXPECT_TRUE(t.is_null(1, u"data_od"));  // 0
  EXPECT_TRUE(t.is_null(2, u"data_od"));  // day 100
  EXPECT_EQ(t.value(3, u"data_od"), QVariant(101.0));

  // "abc" reads as 0.0, while a null cell stays null.
  EXPECT_EQ(t.value(0, u"mockw"), QVariant(0.0));
  EXPECT_EQ(t.value(1, u"mockw"), QVariant(81.5));
  EXPECT_EQ(t.value(2, u"mockw"), QVariant(77.2));
  EXPECT_TRUE(t.is_null(3, u"mockw"));

  // Integers take the leading number: "12abc" gives 12, " - 5" gives -5 and 3.7 gives 3.
  EXPECT_EQ(t.value(0, u"rodzaj_poj"), QVariant::fromValue<qint64>(12));
  EXPECT_EQ(t.value(1, u"rodzaj_poj"), QVariant::fromValue<qint64>(-5));
  EXPECT_EQ(t.value(2, u"rodzaj_poj"), QVariant::fromValue<qint64>(3));
}

TEST_F(BindToKb, ReadsTheModificationStamp) {
  // Unix seconds as earlier builds wrote them, then the packed stamp of today's stores.
  const qint64 unix_seconds = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch();
  const qint64 packed = 135845802505;  // 2024-05-06 07:08:09
  insert("Time, nazwisko", {unix_seconds, QStringLiteral("A")});
  insert("Time, nazwisko", {qint64(0), QStringLiteral("B")});
  insert("Time, nazwisko", {packed, QStringLiteral("C")});
  MemTable t;
  ASSERT_TRUE(bind(t, "select Time, nazwisko from dane order by id"));
  // Both stamp forms must give the same serial, as the comparison between rows 0 and 2 checks.
  EXPECT_EQ(t.number(0, u"Time"), store::mod_time_to_serial(unix_seconds));
  EXPECT_EQ(from_serial(t.number(0, u"Time")), QDate(2024, 5, 6));
  EXPECT_TRUE(t.is_null(1, u"Time"));
  EXPECT_DOUBLE_EQ(t.number(2, u"Time"), to_serial(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
  EXPECT_EQ(t.number(0, u"Time"), t.number(2, u"Time"));
}

TEST_F(BindToKb, BindsParametersAndFindsTheRow) {
  insert("nazwisko", {QStringLiteral("Nowak")});
  // The SQL-looking name goes in as a bound value and must come back unchanged, with the table
  // still there.
  const qint64 id = insert("nazwisko", {QStringLiteral("Kowalski'; drop table dane; --")});
  MemTable t;
  ASSERT_TRUE(bind(t, "select * from dane where id=?", {id}));
  ASSERT_EQ(t.row_count(), 1);
  EXPECT_EQ(t.text(0, u"nazwisko"), QStringLiteral("Kowalski'; drop table dane; --"));
  EXPECT_EQ(t.integer(0, u"ID"), id);
}

TEST_F(BindToKb, FailedQueryKeepsTheOldTableAndTellsTheAgent) {
  insert("nazwisko", {QStringLiteral("Nowak")});
  MemTable t;
  ASSERT_TRUE(bind(t, "select id, nazwisko from dane"));
  const MemTable before = t;
  // Two parameters are passed to each query, so the last one fails by having more parameters than
  // placeholders; the other two fail on a missing table and on bad syntax.
  for (const char* bad : {"select * from nie_ma_takiej", "selec nonsense", "select id from dane where id=?"}) {
    toasts_.clear();
    EXPECT_FALSE(bind(t, bad, {qint64(1), qint64(2)})) << bad;
    EXPECT_EQ(toasts_, QStringList{QStringLiteral("Wystąpił błąd połączenia z bazą danych!")}) << bad;
    EXPECT_TRUE(t.is_open());
    EXPECT_EQ(t.columns(), before.columns());
    ASSERT_EQ(t.row_count(), 1);
    EXPECT_EQ(t.text(0, u"nazwisko"), QStringLiteral("Nowak"));
  }
  // A closed table stays closed.
  MemTable closed;
  EXPECT_FALSE(bind(closed, "select * from nie_ma_takiej"));
  EXPECT_FALSE(closed.is_open());
  EXPECT_EQ(closed.column_count(), 0);
  // No store at all looks the same.
  toasts_.clear();
  // A null store fails with one message and leaves the open table's row as it was.
  EXPECT_FALSE(quote::bind_to_kb({&store::Dane()}, t, "select 1", nullptr,
                                 [this](const QString& text) { toasts_ << text; }));
  EXPECT_EQ(toasts_.size(), 1);
  EXPECT_EQ(t.row_count(), 1);
}

TEST_F(BindToKb, NoRowsStillReplacesTheLayout) {
  insert("nazwisko", {QStringLiteral("Nowak")});
  MemTable t;
  ASSERT_TRUE(bind(t, "select id, nazwisko from dane"));
  // Zero rows still replace the columns: three new ones, with data_wpr typed DateTime.
  ASSERT_TRUE(bind(t, "select id, nazwa, data_wpr from dane where id<0"));
  EXPECT_TRUE(t.is_open());
  EXPECT_EQ(t.row_count(), 0);
  ASSERT_EQ(t.column_count(), 3);
  EXPECT_EQ(t.columns()[1].name, QStringLiteral("nazwa"));
  EXPECT_EQ(t.columns()[2].type, ColumnType::DateTime);
}

TEST_F(BindToKb, CreateTtGivesOneFreshRecordEvenFromASavedQuote) {
  insert("nazwisko, drzwi, zzagranicy", {QStringLiteral("Zapisany"), qint64(2), qint64(1)});
  MemTable tt;
  // A saved row exists, yet the new record takes defaults: no name, drzwi 4, zzagranicy false and
  // rok_prod from the year of the date given.
  ASSERT_TRUE(quote::create_tt(db_.get(), tt, {}, QDate(2030, 1, 1)));
  ASSERT_TRUE(quote::quote_ready(tt));
  EXPECT_TRUE(tt.is_null(0, u"nazwisko"));
  EXPECT_EQ(tt.integer(0, u"drzwi"), 4);
  EXPECT_EQ(tt.value(0, u"zzagranicy"), QVariant(false));
  EXPECT_EQ(tt.integer(0, u"rok_prod"), 2030);
}

TEST(OrmCells, ReadsIntegersFloatsAndColumnKinds) {
  const struct {
    const char* text;
    qint64 value;
  } ints[] = {{"12abc", 12},  {"- 5", -5}, {"3.7", 3},   {"", 0},      {"abc", 0},   {"\t\n 7", 7},
              {"+ 8", 8},     {"01", 1},   {"-", 0},     {"99999999999999999999", std::numeric_limits<qint64>::max()},
              {"-9223372036854775808", std::numeric_limits<qint64>::min()}};
  // "3.7" stops at the dot and gives 3, and a value too large for qint64 gives its maximum instead
  // of wrapping.
  for (const auto& c : ints) EXPECT_EQ(quote::orm_int(QString::fromUtf8(c.text)), c.value) << c.text;

  const struct {
    const char* text;
    double value;
  } floats[] = {{"81.5", 81.5}, {" 81.5 ", 81.5}, {"81,5", 0}, {"abc", 0}, {"1e3", 1000}, {"+2.5", 2.5},
                {"-0.25", -0.25}, {"inf", 0}, {"nan", 0}, {"12abc", 0}, {"", 0}};
  // Unlike orm_int, trailing junk gives 0 ("12abc"), as do a decimal comma, "inf" and "nan".
  for (const auto& c : floats) EXPECT_EQ(quote::orm_float(QString::fromUtf8(c.text)), c.value) << c.text;

  // A Document field gives no column, which is why `Inne` is missing from the full layout in
  // TakesColumnTypesFromTheRecordTypes.
  EXPECT_EQ(quote::orm_column_type("x", store::FieldKind::Document, true), std::nullopt);
  EXPECT_EQ(quote::orm_column_type("count(*)", store::FieldKind::Integer, false), ColumnType::Text);
  EXPECT_EQ(quote::orm_column_type("Opis", store::FieldKind::Text, true), ColumnType::Memo);
}
