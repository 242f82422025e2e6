/*
 * Exercises the record operations of a Store: adding, updating whole records or one field,
 * retrieving, deleting, one-field lookups, cursors and free list queries. Values that go with a
 * where clause are bound as parameters, and the checks show that quote-closing text, stacked
 * statements, wrong parameter counts and record types outside the store's model are refused
 * without changing the table. execute_list also reports for each column which record type and
 * field kind it came from, where that can be told.
 */
#include <gtest/gtest.h>

#include "data/store/record_types.h"
#include "data/store/store.h"
#include "support/temp_folder.h"
#include "store_test_util.h"

using namespace store;
using namespace store_test;

namespace {

// Builds an unsaved TU record; the address is built from the name, so records differ in more than
// one column.
Record insurer(const QString& name, bool selected) {
  Record rec(TU());
  rec.set_text(u"nazwa", name);
  rec.set_text(u"adres", "http://127.0.0.1/" + name);
  rec.set_boolean(u"tak", selected);
  return rec;
}

}  // namespace

TEST(StoreRecords, AddUpdateRetrieveDelete) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("serwery.db"), &CreateTuModel, {}, true);
  ASSERT_TRUE(db);
  Record a = insurer("Warta", true);
  Record b = insurer("Balcia", false);
  // add returns the new row ID and also writes it into the record passed in, as the check on
  // a.id() shows.
  const qint64 id_a = db->add(a);
  const qint64 id_b = db->add(b);
  EXPECT_GT(id_a, 0);
  // On a fresh AUTOINCREMENT table the IDs follow one another, so the second add gets one more
  // than the first.
  EXPECT_EQ(id_b, id_a + 1);
  EXPECT_EQ(a.id(), id_a);

  b.set_text(u"Uwagi", "uwaga");
  b.set_boolean(u"tak", true);
  // update writes the whole record by its ID, and the record read back must equal it field for
  // field.
  ASSERT_TRUE(db->update(b));
  const auto back = db->retrieve(TU(), id_b);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, b);

  // update_field changes a single column and leaves the others, such as nazwa, as they were.
  ASSERT_TRUE(db->update_field(TU(), id_a, u"tak", false));
  EXPECT_FALSE(db->retrieve(TU(), id_a)->boolean(u"tak"));
  EXPECT_EQ(db->retrieve(TU(), id_a)->text(u"nazwa"), "Warta");

  EXPECT_TRUE(db->delete_record(TU(), id_a));
  EXPECT_FALSE(db->retrieve(TU(), id_a));
  // Deleting a row that is already gone returns false, and so does updating a record whose ID,
  // 999, matches no row.
  EXPECT_FALSE(db->delete_record(TU(), id_a));
  Record ghost = insurer("Nikt", false);
  ghost.set_id(999);
  EXPECT_FALSE(db->update(ghost));
}

TEST(StoreRecords, TypesOutsideTheModelAreRefused) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_opc.db"), &CreateOpcjeModel, kOptionsKey);
  ASSERT_TRUE(db);
  Record rec(Dane());
  // Dane is not part of the options model, so add gives 0 instead of an ID; retrieve and prepare
  // refuse other absent types in the same way.
  EXPECT_EQ(db->add(rec), 0);
  EXPECT_FALSE(db->retrieve(AuthUser(), 1));
  EXPECT_TRUE(db->prepare(Pass(), {}).ok() == false);
}

TEST(StoreRecords, OneFieldAndPreparedWhereBindTheirValues) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_log.db"), &CreatePassModel);
  ASSERT_TRUE(db);
  // This quote-closing text is stored as a password and must later match only when it is bound as
  // a value.
  const QString hostile = "x' OR '1'='1";
  for (int i = 1; i <= 3; ++i) {
    Record rec(Pass());
    rec.set_integer(u"idtu", i);
    rec.set_text(u"User", QString("agent%1").arg(i));
    rec.set_text(u"Pass", i == 2 ? hostile : QString("p%1").arg(i));
    ASSERT_GT(db->add(rec), 0);
  }
  EXPECT_EQ(db->one_field_value(Pass(), u"User", "idtu=?", {2})->toString(), "agent2");
  // Bound as a value, the text is just data and matches exactly the row that holds it.
  EXPECT_EQ(db->one_field_value(Pass(), u"idtu", "Pass=?", {hostile})->toLongLong(), 2);
  // A lookup that matches no row and one that names a column the type lacks both give an empty
  // result.
  EXPECT_FALSE(db->one_field_value(Pass(), u"User", "Pass=?", {"x"}));
  EXPECT_FALSE(db->one_field_value(Pass(), u"NoSuchColumn", {}));

  // prepare returns a cursor; fill_one loads the next row into rec and returns false after the
  // last one, which here gives idtu 3 and then 2.
  RecordCursor cursor = db->prepare(Pass(), "idtu>=? order by idtu desc", {2});
  ASSERT_TRUE(cursor.ok());
  Record rec(Pass());
  QList<qint64> seen;
  while (cursor.fill_one(rec)) seen << rec.integer(u"idtu");
  EXPECT_EQ(seen, QList<qint64>({3, 2}));

  EXPECT_EQ(db->retrieve_list(Pass(), "order by idtu").size(), 3u);
  // User is a SYSTEMNOCASE text column, so "AGENT1" finds the row saved as "agent1".
  EXPECT_EQ(db->retrieve_list(Pass(), "User=?", {"AGENT1"}).size(), 1u);
  // A second statement never runs, and a wrong number of values is refused.
  EXPECT_FALSE(db->prepare(Pass(), "1=1; DELETE FROM Pass").ok());
  // The clause has one placeholder but no value is given, so the cursor is not ready.
  EXPECT_FALSE(db->prepare(Pass(), "idtu=?", {}).ok());
  // After the refused calls the table still holds all three rows, so the DELETE never ran.
  EXPECT_EQ(db->retrieve_list(Pass(), {}).size(), 3u);
}

TEST(StoreRecords, ListQueryReportsColumnKindsFromTheRecordTypes) {
  test_support::TempFolder dir;
  auto db = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true, "x");
  ASSERT_TRUE(db);
  Record q(Dane());
  q.set_text(u"nazwa", "Kowalski");
  q.set_date(u"data_wpr", 45000.5);
  q.set_boolean(u"zzagranicy", true);
  ASSERT_GT(db->add(q), 0);

  // Passing Dane as a known type lets execute_list match each result column to a field kind.
  auto r = db->execute_list({&Dane()}, "select * from dane limit 1");
  ASSERT_TRUE(r);
  // There is one column for each field plus ID, which is not among the type's fields.
  ASSERT_EQ(r->columns.size(), int(Dane().fields.size()) + 1);
  struct Expect {
    const char* column;
    FieldKind kind;
  };
  for (const Expect e : {Expect{"ID", FieldKind::Id}, Expect{"Time", FieldKind::ModTime},
                         Expect{"data_wpr", FieldKind::DateTime}, Expect{"zzagranicy", FieldKind::Boolean},
                         Expect{"mockw", FieldKind::Float}, Expect{"Inne", FieldKind::Document},
                         Expect{"nazwa", FieldKind::Text}}) {
    const int i = r->column_index(QString::fromLatin1(e.column));
    ASSERT_GE(i, 0) << e.column;
    EXPECT_EQ(r->columns[i].kind, e.kind) << e.column;
    EXPECT_TRUE(r->columns[i].known) << e.column;
  }
  // The serial date 45000.5 is stored as ISO text, and its .5 becomes 12:00.
  EXPECT_EQ(r->rows[0][r->column_index(u"data_wpr")].toString(), "2023-03-15T12:00:00");
  EXPECT_FALSE(r->rows[0][r->column_index(u"data_od")].isNull());  // empty text, not NULL

  // Joined user tables: columns map to the table they come from.
  auto users = db->execute_list({&AuthUser(), &AuthGroup()},
                                "select AuthUser.id, displayname, logonname, ident from AuthUser left outer join "
                                "AuthGroup on (AuthUser.GroupRights=AuthGroup.id) order by displayname");
  ASSERT_TRUE(users);
  ASSERT_EQ(users->row_count(), 3);
  EXPECT_EQ(users->columns[0].kind, FieldKind::Id);
  // The fourth column, ident, is matched to AuthGroup, the table it comes from, while the first is
  // the AuthUser ID.
  EXPECT_EQ(users->columns[3].table, "AuthGroup");
  // Ordering by display name puts Admin first among the three seeded accounts.
  EXPECT_EQ(users->rows[0][1].toString(), "Admin");

  auto count = db->execute_list({}, "select count(*) as n from dane where nazwa=?", {"KOWALSKI"});
  ASSERT_TRUE(count);
  // A computed column such as count(*) matches no field, so it is marked as not known.
  EXPECT_FALSE(count->columns[0].known);
  // "KOWALSKI" matches the stored "Kowalski" because of the collation on nazwa.
  EXPECT_EQ(count->rows[0][0].toLongLong(), 1);

  // No rows still gives the columns.
  auto none = db->execute_list({&Dane()}, "select id, nazwa from dane where id=?", {-5});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->columns.size(), 2);
  EXPECT_EQ(none->row_count(), 0);

  // A failing query gives no result and leaves its message in last_error.
  EXPECT_FALSE(db->execute_list({}, "select * from no_such_table"));
  EXPECT_FALSE(db->last_error().isEmpty());
}
