/*
 * Checks how a text from another program fills the quote record. WMCopyData takes a tag, the text
 * as UTF-16LE bytes and today's date; tag 1 is read, tag 2 is ignored, and a closed record or one
 * with two rows is refused. The text is split on '|' into 45 fields, which are parsed and mapped
 * onto columns. The record is replaced as a whole: after_intake starts from a record with a
 * surname and doors already set, and the tests expect neither to survive. The cases cover a full
 * message, the parsing of each field, the split itself, short texts, odd byte counts and how views
 * are told.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "platform/copydata_frame.h"
#include "quote/quote_record.h"
#include "quote/sibling_intake.h"
#include "support/quote_record_fixture.h"

namespace {

// Today's date; a policy start from field 25 that is earlier than this is moved up to it.
const QDate kToday(2030, 6, 15);

// A client text of 45 fields with `set` filled in (fields counted from 1).
QString client_text(const QMap<int, QString>& set) {
  QStringList fields;
  // Fields absent from set are empty, so {2: "Jan"} gives an empty field, then Jan, then 43 empty
  // fields: 44 separators in all.
  for (int i = 1; i <= quote::kIntakeFieldCount; ++i) fields << set.value(i);
  return fields.join(u'|');
}

QVariant i64(qint64 v) { return QVariant::fromValue(v); }
// Dates as serial numbers, the form the record stores them in.
QVariant day(int y, int m, int d) { return to_serial(QDate(y, m, d)); }

// The quote record after a message with `text`.
MemTable after_intake(const QString& text) {
  // The surname and doors set here must both be gone afterwards, which shows that the record is
  // replaced, not merged.
  MemTable tt = test_support::empty_quote_record();
  tt.set_value(0, u"nazwisko", "poprzedni");
  tt.set_value(0, u"drzwi", i64(4));
  // Tag 1, with the text encoded as the message carries it.
  EXPECT_TRUE(quote::WMCopyData(tt, 1, platform::utf16le_bytes(text), kToday));
  return tt;
}

void expect_column(const MemTable& tt, const QString& column, const QVariant& expected) {
  SCOPED_TRACE(column.toStdString());
  ASSERT_TRUE(tt.has_column(column));
  // An invalid expected value means the cell must be null; otherwise the cell must equal it.
  if (!expected.isValid()) {
    EXPECT_TRUE(tt.is_null(0, column)) << tt.value(0, column).toString().toStdString();
    return;
  }
  EXPECT_EQ(tt.value(0, column), expected) << tt.value(0, column).toString().toStdString();
}

}  // namespace

TEST(SiblingIntake, GoldenClientFillsTheWholeRecord) {
  QMap<int, QString> f{
      {1, "  Nowak "},  {2, "Anna "},         {3, "Sp. z o.o."},       {4, "ul. Polna 1"},
      {5, "00-001"},    {6, "Łódź"},          {7, "90010112345"},      {8, "x"},
      {9, "x"},         {10, "1999-05-20"},   {11, "WA 1234 5"},       {12, "CIĘŻAROWY"},
      {13, "ALFA ROMEO 159 Sportwagon"},      {14, "x"},               {15, "1910 cm3"},
      {16, "2008"},     {17, "150000 km"},    {18, "ZAR93200001234567"}, {19, "2008-04-01"},
      {20, ""},         {21, "150 KM"},       {22, "x"},               {23, "x"},
      {24, "x"},        {25, "2020-01-01"},   {26, "Olej napędowy"},   {27, "5"},
      {28, "5 "},       {29, "2031-12-31"}};
  // Fields past 29 are filled only to show that none of them reaches a column.
  for (int i = 30; i <= 45; ++i) f[i] = "pole";
  const MemTable tt = after_intake(client_text(f));
  ASSERT_TRUE(quote::quote_ready(tt));

  // Fields 1 and 3 are joined with a blank and then trimmed, so "  Nowak " and "Sp. z o.o." give
  // "Nowak  Sp. z o.o.". "150 KM" gives 150 KM and 110 kW. Field 29's 2031-12-31 sets the start to
  // the next day, 2032-01-01, over field 25. "150000 km" for mileage and "5 " for seats are not
  // whole numbers, so those cells stay null.
  const QMap<QString, QVariant> expected{
      {"nazwisko", "Nowak  Sp. z o.o."},
      {"imie", "Anna"},
      {"kod", "00-001"},
      {"miasto", "Łódź"},
      {"pesel", "90010112345"},
      {"data_pj", day(1999, 5, 20)},
      {"nr_rej", "WA12345"},
      {"rodzaj_poj", i64(3)},
      {"marka", "ALFA ROMEO"},
      {"model", "159 Sportwagon"},
      {"pojemnosc", i64(1910)},
      {"rok_prod", i64(2008)},
      {"vin", "ZAR93200001234567"},
      {"data1_rej", day(2008, 4, 1)},
      {"mockm", 150.0},
      {"mockw", 110.0},
      {"data_od", day(2032, 1, 1)},
      {"paliwo", "diesel"},
      {"drzwi", i64(5)},
  };
  // Every column of the record: those above as given, all others null, the
  // fresh-quote defaults (doors, Booleans, year) included.
  for (const memtable::Column& c : tt.columns()) expect_column(tt, c.name, expected.value(c.name));
  // The loop above looks expected values up by the record's own columns, so without this check a
  // misspelt key here would go unnoticed.
  for (const QString& column : expected.keys()) EXPECT_TRUE(tt.has_column(column)) << column.toStdString();
}

struct FieldCase {
  int field;
  const char* text;
  const char* column;
  QVariant expected;  // invalid: null
};

// Lets failure output name the case readably; the QVariant is left out.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << "field " << c.field << " \"" << c.text << "\" -> " << c.column;
}

class IntakeField : public ::testing::TestWithParam<FieldCase> {};

// Unknown or empty vehicle kinds give 1. Fuel texts map as the cases show: "Benzyna + LPG" gives
// benzyna and "benzyna+gaz" gives benzyna/gaz, while "ON" and "LPG" pass through as typed.
TEST_P(IntakeField, MapsAsTheSenderMeantIt) {
  const FieldCase& c = GetParam();
  // Only the given field is filled; the other 44 are empty.
  const MemTable tt = after_intake(client_text({{c.field, QString::fromUtf8(c.text)}}));
  expect_column(tt, QString::fromUtf8(c.column), c.expected);
}

// Integers must be whole: "2015 " and "2015r" are null, "+2015" and "-5" are read, "2147483648" is
// one past the 32-bit maximum and is null, and "0x10" is not read as hex. A bare power or one in
// kW is taken as kW, so 81 gives 110 KM, and "110 KM" gives 81 kW (110 × 0.7355 ≈ 80.9). With both
// units the first number is taken as KM, so "81 kW / 110 KM" gives 81 KM and 60 kW. Field 29's
// date moves a day on but is not raised to today: 2023-12-31 gives 2024-01-01.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeField,
    ::testing::Values(
        // names: the first field keeps its own blanks until the join is trimmed
        FieldCase{1, "  Kowalski", "nazwisko", "Kowalski"}, FieldCase{3, "Kowalska", "nazwisko", "Kowalska"},
        FieldCase{2, "Jan  ", "imie", "Jan"}, FieldCase{5, "", "kod", {}},
        // whole integers
        FieldCase{16, "2015", "rok_prod", i64(2015)}, FieldCase{16, "2015r", "rok_prod", {}},
        FieldCase{16, "2015 ", "rok_prod", {}}, FieldCase{16, "+2015", "rok_prod", i64(2015)},
        FieldCase{16, "-5", "rok_prod", i64(-5)}, FieldCase{16, "2147483648", "rok_prod", {}},
        FieldCase{16, "", "rok_prod", {}}, FieldCase{16, "0x10", "rok_prod", {}},
        FieldCase{17, "120000", "przebieg2", i64(120000)}, FieldCase{27, "4 ", "drzwi", {}},
        FieldCase{28, "9", "liczba_miejsc", i64(9)},
        // plate: blanks (U+0020 only) go
        FieldCase{11, "WA 12345", "nr_rej", "WA12345"},
        FieldCase{11, "WA\xC2\xA0" "12345", "nr_rej", QString::fromUtf8("WA\xC2\xA0" "12345")},
        // vehicle kind: full lower-casing, then the name table in code order
        FieldCase{12, "OSOBOWY", "rodzaj_poj", i64(1)}, FieldCase{12, "CIĘŻAROWY", "rodzaj_poj", i64(3)},
        FieldCase{12, "Ciężarowy pow. 3,5t", "rodzaj_poj", i64(3)}, FieldCase{12, "Motocykl", "rodzaj_poj", i64(14)},
        FieldCase{12, "Autobus miejski", "rodzaj_poj", i64(20)}, FieldCase{12, "wózek widłowy", "rodzaj_poj", i64(17)},
        FieldCase{12, "przyczepa do 400kg", "rodzaj_poj", i64(6)}, FieldCase{12, "samochód specjalny", "rodzaj_poj", i64(5)},
        FieldCase{12, "Naczepa", "rodzaj_poj", i64(13)}, FieldCase{12, "", "rodzaj_poj", i64(1)},
        FieldCase{12, "hulajnoga", "rodzaj_poj", i64(1)},
        // make and model
        FieldCase{13, "ALFA ROMEO 159", "marka", "ALFA ROMEO"}, FieldCase{13, "ALFA ROMEO 159", "model", "159"},
        FieldCase{13, "Aston Martin DB9", "marka", "Aston Martin"}, FieldCase{13, "Aston Martin DB9", "model", "DB9"},
        FieldCase{13, "SKODA OCTAVIA III", "marka", "SKODA"}, FieldCase{13, "SKODA OCTAVIA III", "model", "OCTAVIA III"},
        FieldCase{13, "alfa romeo", "marka", "alfa romeo"}, FieldCase{13, "ALFA", "marka", "ALFA "},
        FieldCase{13, "ALFA", "model", {}},
        // capacity: leading digits, 0 without
        FieldCase{15, "1598", "pojemnosc", i64(1598)}, FieldCase{15, "ok. 1598", "pojemnosc", i64(0)},
        FieldCase{15, "", "pojemnosc", i64(0)},
        // power
        FieldCase{21, "110 KM", "mockm", 110.0}, FieldCase{21, "110 KM", "mockw", 81.0},
        FieldCase{21, "81", "mockw", 81.0}, FieldCase{21, "81", "mockm", 110.0},
        FieldCase{21, "81 kW", "mockw", 81.0}, FieldCase{21, "81 kW", "mockm", 110.0},
        FieldCase{21, "81 kW / 110 KM", "mockm", 81.0}, FieldCase{21, "81 kW / 110 KM", "mockw", 60.0},
        FieldCase{21, "moc", "mockw", 0.0}, FieldCase{21, "moc", "mockm", 0.0},
        // fuel
        FieldCase{26, "Benzyna + LPG", "paliwo", "benzyna"}, FieldCase{26, "benzyna+gaz", "paliwo", "benzyna/gaz"},
        FieldCase{26, "Hybryda benzyna-elektr.", "paliwo", "benzyna/elektryczny"},
        FieldCase{26, "Olej napędowy", "paliwo", "diesel"}, FieldCase{26, "ON", "paliwo", "ON"},
        FieldCase{26, "PB95", "paliwo", "benzyna"}, FieldCase{26, "Elektryczny", "paliwo", "elektryczny"},
        FieldCase{26, "LPG", "paliwo", "LPG"}, FieldCase{26, "", "paliwo", {}},
        // dates: valid above day 100; the policy starts today at the earliest
        FieldCase{10, "1999-05-20", "data_pj", day(1999, 5, 20)}, FieldCase{10, "1899-12-31", "data_pj", {}},
        FieldCase{10, "20.05.1999", "data_pj", {}}, FieldCase{19, "2008-04-01", "data1_rej", day(2008, 4, 1)},
        FieldCase{20, "2031-02-28", "data_badan", day(2031, 2, 28)},
        FieldCase{25, "2030-07-01", "data_od", day(2030, 7, 1)}, FieldCase{25, "2020-01-01", "data_od", day(2030, 6, 15)},
        FieldCase{25, "", "data_od", day(2030, 6, 15)}, FieldCase{25, "wkrótce", "data_od", day(2030, 6, 15)},
        FieldCase{29, "2023-12-31", "data_od", day(2024, 1, 1)}, FieldCase{29, "2031-02-28", "data_od", day(2031, 3, 1)},
        // no defaults of a fresh quote
        FieldCase{27, "", "drzwi", {}}, FieldCase{1, "Nowak", "zzagranicy", {}}, FieldCase{1, "Nowak", "kier_prawa", {}}));

TEST(SiblingIntake, SplitsFieldsAsTakeTokenDoes) {
  // The first field keeps its leading blanks; later fields lose the blanks after a separator but
  // keep those before the next one, and the list is padded to 45 fields.
  const QStringList f = quote::split_fields("  a |  b  | c");
  ASSERT_EQ(f.size(), quote::kIntakeFieldCount);
  EXPECT_EQ(f[0], "  a ");
  EXPECT_EQ(f[1], "b  ");
  EXPECT_EQ(f[2], "c");
  EXPECT_EQ(f[3], "");
  EXPECT_EQ(f[44], "");
}

TEST(SiblingIntake, ShortAndEmptyTextsGiveOnlyTheAlwaysWrittenColumns) {
  // A three-field text and an empty one.
  for (const QString& text : {QStringLiteral("Nowak|Jan|Sp"), QString()}) {
    SCOPED_TRACE(text.toStdString());
    const MemTable tt = after_intake(text);
    // The surname joins fields 1 and 3 as "Nowak Sp", and the empty text leaves both names null.
    // The other entries are written whatever the text: kind 1, capacity 0, both powers 0 and today
    // as the start.
    const QMap<QString, QVariant> expected{
        {"nazwisko", text.isEmpty() ? QVariant() : QVariant("Nowak Sp")},
        {"imie", text.isEmpty() ? QVariant() : QVariant("Jan")},
        {"rodzaj_poj", i64(1)}, {"pojemnosc", i64(0)}, {"mockw", 0.0}, {"mockm", 0.0},
        {"data_od", day(2030, 6, 15)}};
    for (const memtable::Column& c : tt.columns()) expect_column(tt, c.name, expected.value(c.name));
  }
}

TEST(SiblingIntake, ReadsHalfTheByteCountAndIgnoresOtherTags) {
  MemTable tt = test_support::empty_quote_record();
  QByteArray odd = platform::utf16le_bytes("Nowak|Jan");
  // "Nowak|Jan" is 9 characters, or 18 bytes; with 'Z' there are 19, and half of that, rounded
  // down, is still 9 characters.
  odd += 'Z';  // an odd byte count: the last byte is no character
  ASSERT_TRUE(quote::WMCopyData(tt, 1, odd, kToday));
  EXPECT_EQ(tt.text(0, u"imie"), "Jan");

  // Tag 2 is refused, and the record keeps the previous intake.
  EXPECT_FALSE(quote::WMCopyData(tt, 2, platform::utf16le_bytes("Kowalski|Adam"), kToday));
  EXPECT_EQ(tt.text(0, u"nazwisko"), "Nowak");
  EXPECT_EQ(tt.text(0, u"imie"), "Jan");
}

namespace {

// Counts resets apart from every other change signal, so a test can tell one whole replacement
// from row and cell edits.
struct ResetCounter : memtable::Observer {
  int resets = 0;
  int other = 0;
  void table_about_to_reset() override {}
  void table_reset() override { ++resets; }
  void rows_about_to_insert(int, int) override { ++other; }
  void rows_inserted() override { ++other; }
  void rows_about_to_remove(int, int) override { ++other; }
  void rows_removed() override { ++other; }
  void value_changed(int, int) override { ++other; }
  void table_destroyed() override {}
};

}  // namespace

TEST(SiblingIntake, ReplacesTheRecordInOneResetAndOnlyWhenItIsReady) {
  MemTable tt = test_support::empty_quote_record();
  ResetCounter views;
  tt.add_observer(&views);
  ASSERT_TRUE(quote::WMCopyData(tt, 1, platform::utf16le_bytes("Nowak|Jan"), kToday));
  // One reset and no row or cell signals: the record is swapped in one step and still has one row.
  EXPECT_EQ(views.resets, 1);
  EXPECT_EQ(views.other, 0);
  EXPECT_EQ(tt.row_count(), 1);
  // views is destroyed before tt when the test ends, so the table must drop its pointer first.
  tt.remove_observer(&views);

  // Not built yet, or already closed: nothing happens.
  MemTable closed = test_support::empty_quote_record();
  closed.close();
  // A closed record is refused and gains no row.
  EXPECT_FALSE(quote::WMCopyData(closed, 1, platform::utf16le_bytes("Nowak|Jan"), kToday));
  EXPECT_EQ(closed.row_count(), 0);
  MemTable two_rows = test_support::empty_quote_record();
  // A second row makes the record unfit too; intake leaves both rows.
  two_rows.append_row();
  EXPECT_FALSE(quote::WMCopyData(two_rows, 1, platform::utf16le_bytes("Nowak|Jan"), kToday));
  EXPECT_EQ(two_rows.row_count(), 2);
}
