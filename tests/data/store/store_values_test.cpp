/*
 * Checks how field values are stored and read back: booleans, serial dates kept as ISO text,
 * parsing of ISO text, the packed modification stamp and its reading of older Unix-second values,
 * and documents and blobs. Serial dates count days from 1899-12-30, with the fraction as the time
 * of day, as 0.25 for 06:00 on that date shows. The store writes the Time column itself on add and
 * update.
 */
#include <QJsonObject>
#include <gtest/gtest.h>

#include "data/store/mod_time.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/serial_time.h"
#include "data/store/store.h"
#include "data/store/value_rules.h"
#include "store_test_util.h"
#include "support/temp_folder.h"

using namespace store;
using namespace store_test;

TEST(StoreValues, BooleanCountsOnlyOne) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("serwery.db"), &CreateTuModel, {}, true);
  ASSERT_TRUE(db);
  struct Case {
    qint64 stored;
    bool reads;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    // The raw integer goes in through plain SQL rather than set_boolean, so values other than 0
    // and 1 reach the column.
    ASSERT_TRUE(db->execute("INSERT INTO TU (nazwa, tak) VALUES (?, ?)", {"x", QVariant::fromValue(c.stored)}));
    const qint64 id = db->connection().last_insert_rowid();
    const auto rec = db->retrieve(TU(), id);
    ASSERT_TRUE(rec);
    // Only 1 reads as true; 2 and -1 read as false, while integer returns the stored number.
    EXPECT_EQ(rec->boolean(u"tak"), c.reads) << c.stored;
    EXPECT_EQ(rec->integer(u"tak"), c.stored);
  }
  EXPECT_FALSE(stored_bool(2));
  EXPECT_TRUE(stored_bool(1));

  Record rec(TU());
  rec.set_boolean(u"widoczne", true);
  // set_boolean stores true as 1.
  EXPECT_EQ(rec.integer(u"widoczne"), 1);
}

TEST(StoreValues, DateIsSetOnlyAbove100AndRoundTrips) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true);
  ASSERT_TRUE(db);
  struct Case {
    double serial;
    bool set;
    QString stored;
  };
  // 100.0 is stored as a date but does not count as set; only values above 100 do, and 0 is stored
  // as empty text. Day 100 from 1899-12-30 is 1900-04-09, and 43781 is 2019-11-12.
  const Case cases[] = {
      {0.0, false, ""},
      {100.0, false, "1900-04-09T00:00:00"},
      {100.5, true, "1900-04-09T12:00:00"},
      {43781.0, true, "2019-11-12T00:00:00"},
      {45000.25, true, "2023-03-15T06:00:00"},
  };
  for (const Case& c : cases) {
    Record rec(Dane());
    rec.set_date(u"data_od", c.serial);
    const qint64 id = db->add(rec);
    ASSERT_GT(id, 0);
    // one_field_value turns the stored text back into the serial number.
    EXPECT_EQ(db->one_field_value(Dane(), u"data_od", "ID=?", {id})->toDouble(), c.serial);
    const auto raw = db->execute_list({}, "SELECT data_od FROM Dane WHERE ID=?", {id});
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->rows[0][0].toString(), c.stored);
    const auto back = db->retrieve(Dane(), id);
    EXPECT_DOUBLE_EQ(back->date(u"data_od"), c.serial);
    EXPECT_EQ(back->date_set(u"data_od"), c.set) << c.serial;
    // date_cell_to_serial reads the raw cell, and date_is_set applies the same above-100 rule.
    EXPECT_EQ(date_is_set(date_cell_to_serial(raw->rows[0][0])), c.set);
  }
}

TEST(StoreValues, IsoTextReading) {
  struct Case {
    const char* text;
    double serial;
  };
  // Accepted: a date on its own, 'T' or a space before the time, minutes without seconds, and a
  // trailing Z. Anything malformed, out of range or in day.month.year order reads as 0.
  const Case cases[] = {
      {"2019-11-12", 43781.0},
      {"2019-11-12T12:00:00", 43781.5},
      {"2019-11-12 12:00", 43781.5},
      {"2019-11-12T12:00:00Z", 43781.5},
      {"", 0},
      {"2019-13-01", 0},
      {"12.11.2019", 0},
      {"2019-11-12T25:00:00", 0},
      {"2019-11-12Tx", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(serial_time::from_iso_text(QString::fromUtf8(c.text)), c.serial) << c.text;
  // Serial 0 is written as empty text, like the stored "" for 0 above.
  EXPECT_EQ(serial_time::to_iso_text(0), "");
  // 43781.75 is three quarters of the way through 2019-11-12, which is 18:00.
  EXPECT_EQ(serial_time::to_datetime(43781.75), QDateTime(QDate(2019, 11, 12), QTime(18, 0), Qt::UTC));
  EXPECT_DOUBLE_EQ(serial_time::from_datetime(QDateTime(QDate(1899, 12, 30), QTime(6, 0), Qt::UTC)), 0.25);
}

// The stamp packs the wall-clock fields into bit fields (second, minute,
// hour, day - 1, month - 1, year from the lowest bits up) and reads back as
// the same moment.
TEST(StoreValues, ModTimeIsPackedAndReadsBack) {
  struct Row {
    QDate date;
    QTime time;
    qint64 packed;
  };
  // The first row traced: 2024 × 2^26 = 135828340736, plus month-1 4 × 2^22, day-1 5 × 2^17, hour
  // 7 × 2^12, minute 8 × 2^6 and second 9, gives 135845802505. So the fields take 6, 6, 5, 5 and 4
  // bits, and the year starts at bit 26.
  const Row rows[] = {
      {QDate(2024, 5, 6), QTime(7, 8, 9), 135845802505},
      {QDate(1999, 12, 31), QTime(23, 59, 59), 134200786683},  // every field at its top
      {QDate(2000, 1, 1), QTime(0, 0, 0), 134217728000},       // only the year
      {QDate(2024, 2, 29), QTime(12, 0, 0), 135836254208},
      {QDate(2026, 12, 1), QTime(10, 20, 30), 136008738078},
      {QDate(9999, 12, 31), QTime(23, 59, 59), 671071698683},
  };
  for (const Row& row : rows) {
    const QDateTime wall(row.date, row.time, Qt::UTC);
    // pack takes the fields of a local QDateTime as they stand, while wall_clock returns them
    // marked as UTC, so no zone shift enters the comparison.
    EXPECT_EQ(mod_time::pack(QDateTime(row.date, row.time)), row.packed) << row.packed;
    // Milliseconds are dropped, not rounded up.
    EXPECT_EQ(mod_time::pack(QDateTime(row.date, row.time.addMSecs(999))), row.packed) << "to the second";
    EXPECT_TRUE(mod_time::is_packed(row.packed));
    EXPECT_EQ(mod_time::wall_clock(row.packed), wall) << row.packed;
    // mod_time_to_serial gives the same serial as converting the wall clock.
    EXPECT_DOUBLE_EQ(mod_time_to_serial(row.packed), serial_time::from_datetime(wall)) << row.packed;
  }
  // Years that would not be told from Unix seconds are not written.
  EXPECT_EQ(mod_time::pack(QDateTime(QDate(999, 12, 31), QTime(0, 0))), 0);
  // An invalid QDateTime packs to 0, the no-time value.
  EXPECT_EQ(mod_time::pack(QDateTime()), 0);
}

// Stores of earlier builds hold Unix seconds: they read as the local wall
// clock of that moment. Zero and a packed stamp with a field out of range
// read as no time.
TEST(StoreValues, ModTimeReadsUnixSecondsOfEarlierStores) {
  // Small, large and negative second counts all count as not packed and read as the local time of
  // that moment.
  for (const qint64 seconds :
       {qint64(1), qint64(1714979289), qint64(4102444800), qint64(66000000000), qint64(-86400)}) {
    // The expected value is that moment in local time, with its fields marked as UTC to match
    // wall_clock.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    EXPECT_FALSE(mod_time::is_packed(seconds)) << seconds;
    EXPECT_EQ(mod_time::wall_clock(seconds), QDateTime(local.date(), local.time(), Qt::UTC)) << seconds;
  }
  EXPECT_EQ(mod_time_to_serial(1714979289), serial_time::from_datetime(mod_time::wall_clock(1714979289)));
  const qint64 unreadable[] = {
      0,
      135878672384,  // month 13
      135836467200,  // 31 February
      135828439040,  // hour 24
      135828340796,  // second 60
  };
  // Zero and stamps with one field out of range give an invalid QDateTime and serial 0; the
  // hour-24 one, for example, is 2024 × 2^26 + 24 × 2^12.
  for (const qint64 stamp : unreadable) {
    EXPECT_FALSE(mod_time::wall_clock(stamp).isValid()) << stamp;
    EXPECT_EQ(mod_time_to_serial(stamp), 0) << stamp;
  }
}

TEST(StoreValues, ModTimeIsStampedOnAddAndUpdate) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true);
  ASSERT_TRUE(db);
  Record rec(Dane());
  rec.set_text(u"nazwisko", "Kowalski");
  const QDateTime before = QDateTime::currentDateTime();
  ASSERT_GT(db->add(rec), 0);
  // The record had no Time set; the store writes the stamp during add.
  const qint64 added = db->retrieve(Dane(), rec.id())->integer(u"Time");
  const QDateTime after = QDateTime::currentDateTime();
  // The packed wall clock of the moment of adding, to the second.
  EXPECT_TRUE(mod_time::is_packed(added)) << added;
  const QDateTime stamped = mod_time::wall_clock(added);
  const auto wall = [](const QDateTime& local) { return QDateTime(local.date(), local.time(), Qt::UTC); };
  // before is cut to the whole second, because the stamp drops milliseconds.
  EXPECT_GE(stamped, wall(before).addMSecs(-before.time().msec()));
  EXPECT_LE(stamped, wall(after));
  // A hand-set Time is overwritten: update stamps again and gives a packed value no smaller than
  // the first.
  rec.set_integer(u"Time", 5);
  ASSERT_TRUE(db->update(rec));
  const qint64 updated = db->retrieve(Dane(), rec.id())->integer(u"Time");
  EXPECT_TRUE(mod_time::is_packed(updated)) << updated;
  EXPECT_GE(updated, added);
  // update_field stamps the row as well.
  EXPECT_TRUE(db->update_field(Dane(), rec.id(), u"nazwisko", "Nowak"));
  EXPECT_TRUE(mod_time::is_packed(db->retrieve(Dane(), rec.id())->integer(u"Time")));

  // Tables without a modification time are left alone.
  Record opc(AuthGroup());
  // AuthGroup has no Time field, and add still succeeds for it.
  EXPECT_GT(db->add(opc), 0);
}

TEST(StoreValues, DocumentAndBlobRoundTrip) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("serwery.db"), &CreateTuModel, {}, true);
  ASSERT_TRUE(db);
  Record rec(TU());
  // The bytes include NULs and high bytes, so a trip through text would change them.
  const QByteArray png("\x89PNG\r\n\x1a\n\0\0\x01", 11);
  rec.set_blob(u"logo", png);
  rec.set_text(u"nazwa", "Łódź Ubezpieczenia");
  rec.set_number(u"wait", 1.5);
  ASSERT_GT(db->add(rec), 0);
  const auto back = db->retrieve(TU(), rec.id());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->blob(u"logo"), png);
  EXPECT_EQ(back->text(u"nazwa"), "Łódź Ubezpieczenia");
  // Non-ASCII text and a fractional number come back unchanged.
  EXPECT_DOUBLE_EQ(back->number(u"wait"), 1.5);

  auto dane = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true);
  Record q(Dane());
  // The object is stored in a document-kind column and parsed back into JSON when read.
  q.set_document(u"Inne", QJsonObject{{"a", 1}, {"b", "zł"}});
  ASSERT_GT(dane->add(q), 0);
  EXPECT_EQ(dane->retrieve(Dane(), q.id())->document(u"Inne").value("b").toString(), "zł");
}
