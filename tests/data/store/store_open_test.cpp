/*
 * Checks how a store file comes into being and opens: plain or keyed header, owner-only mode, key
 * checking left to the table step, column DDL taken from the record types, page and cache
 * settings, new columns on older files and the first seeding of auth groups and accounts. Most
 * cases go through open_store, which runs connect and then create_missing_tables, so a failure in
 * either step shows as a null result. Each test works in its own TempFolder, so every case starts
 * with no file.
 */
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "data/store/auth.h"
#include "support/temp_folder.h"
#include "store_test_util.h"

using namespace store;
using namespace store_test;

TEST(StoreOpen, EmptyKeyGivesPlainFile) {
  test_support::TempFolder dir;
  const QString path = dir.file("tu_log.db");
  ASSERT_TRUE(open_store(path, &CreatePassModel));
  // With no key the file starts with the 16-byte plain SQLite header, so it is written
  // unencrypted.
  EXPECT_EQ(file_head(path), kPlainHeader);
}

TEST(StoreOpen, NewFilesAreOwnerOnly) {
  test_support::TempFolder dir;
  // An empty QString gives the plain file and kOptionsKey the keyed one, so both paths are checked
  // for the same mode.
  for (const QString& key : {QString(), kOptionsKey}) {
    const QString path = dir.file(key.isEmpty() ? "plain.db" : "keyed.db");
    ASSERT_TRUE(open_store(path, &CreateOpcjeModel, key));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 0777 drops the file-type bits and keeps only the permission bits; 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
  }
}

// Each encrypted store opens with its own key only; the two keys differ in
// their last letter, so a swap is the likely mistake.
TEST(StoreOpen, WrongKeyIsReportedByTheTableCheck) {
  test_support::TempFolder dir;
  const QString dane = dir.file("tu_dane_u.db");
  const QString opc = dir.file("tu_opc.db");
  ASSERT_TRUE(open_store(dane, &CreateDaneModel, kQuoteKey, true, password_hash("a")));
  ASSERT_TRUE(open_store(opc, &CreateOpcjeModel, kOptionsKey));
  // The first 4096 bytes are kept so the end of the test can show that the failed opens wrote
  // nothing to this file.
  const QByteArray dane_before = file_head(dane, 4096);

  struct Case {
    QString path;
    std::unique_ptr<StoreModel> (*factory)();
    QString key;
    bool auth;
    bool opens;
  };
  // The first two rows open each file with its own key; the rest use the other file's key, no key
  // at all, or a key that shares all but its last characters, and every one of these must fail.
  const Case cases[] = {
      {dane, &CreateDaneModel, kQuoteKey, true, true},
      {opc, &CreateOpcjeModel, kOptionsKey, false, true},
      {dane, &CreateDaneModel, kOptionsKey, true, false},
      {opc, &CreateOpcjeModel, kQuoteKey, false, false},
      {dane, &CreateDaneModel, QString(), true, false},
      {opc, &CreateOpcjeModel, QString("Vk8d6219ryzaqm$%o"), false, false},
  };
  for (const Case& c : cases) {
    const auto model = c.factory();
    StoreOptions options{c.path, c.key, c.auth, {}};
    QString error;
    // connect succeeds even with a wrong key; the mismatch only shows once create_missing_tables
    // reads the schema, so that call is the one checked against c.opens.
    auto db = Store::connect(*model, options, &error);
    ASSERT_TRUE(db) << error.toStdString();  // the key itself is never refused up front
    EXPECT_EQ(db->create_missing_tables(), c.opens) << c.path.toStdString() << " " << c.key.toStdString();
    if (!c.opens) {
      EXPECT_FALSE(db->last_error().isEmpty());
      if (!c.key.isEmpty()) {
        // A failed open must report an error, and that error text must not hold the key that was
        // tried.
        EXPECT_FALSE(db->last_error().contains(c.key));
      }
    }
  }
  // A failed open leaves the file as it was.
  EXPECT_EQ(file_head(dane, 4096), dane_before);
  // After all the failed attempts the right key still opens the file, here with no admin hash
  // passed.
  EXPECT_TRUE(open_store(dane, &CreateDaneModel, kQuoteKey, true));
}

TEST(StoreOpen, KeyWithQuotesIsNotSplicedIntoSql) {
  test_support::TempFolder dir;
  const QString path = dir.file("tu_log.db");
  // The key holds both quote kinds, a statement separator, an SQL comment marker and a non-ASCII
  // letter; pasted into SQL text, the first quote would end the string early.
  const QString key = QStringLiteral("a'b\"; DROP TABLE x; --ł");
  ASSERT_TRUE(open_store(path, &CreatePassModel, key));
  EXPECT_TRUE(open_store(path, &CreatePassModel, key));
  // The part of the key before the first quote must not open the file, so the key is not being cut
  // at the quote.
  EXPECT_FALSE(open_store(path, &CreatePassModel, QStringLiteral("a'b")));
}

TEST(StoreOpen, TablesAndColumnTypesFollowTheRecordTypes) {
  test_support::TempFolder dir;
  // User authentication and an admin hash make the store create and seed the user tables; this
  // file has no key.
  auto db = open_store(dir.file("serwery.db"), &CreateTuModel, {}, true, password_hash("x"));
  ASSERT_TRUE(db);
  // A store with user authentication holds the user tables too.
  auto tables = db->execute_list({}, "SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' "
                                     "ORDER BY name");
  ASSERT_TRUE(tables);
  QStringList names;
  for (const auto& row : tables->rows) names << row[0].toString();
  // sqlite_sequence is left out because AUTOINCREMENT makes SQLite add it; ordering by name gives
  // a fixed list to compare.
  EXPECT_EQ(names, QStringList({"AuthGroup", "AuthUser", "TU"}));

  auto sql = db->one_field_value(TU(), u"ID", {});  // empty table
  EXPECT_FALSE(sql);
  auto ddl = db->execute_list({}, "SELECT sql FROM sqlite_master WHERE name='TU'");
  ASSERT_TRUE(ddl);
  // The stored CREATE statement is searched for one column of each kind: text gets SYSTEMNOCASE,
  // booleans and the Time stamp are INTEGER, numbers FLOAT and blobs BLOB.
  const QString text = ddl->rows[0][0].toString();
  EXPECT_TRUE(text.contains("ID INTEGER PRIMARY KEY AUTOINCREMENT"));
  EXPECT_TRUE(text.contains("\"nazwa\" TEXT COLLATE SYSTEMNOCASE"));
  EXPECT_TRUE(text.contains("\"logo\" BLOB"));
  EXPECT_TRUE(text.contains("\"tak\" INTEGER"));
  EXPECT_TRUE(text.contains("\"wait\" FLOAT"));
  EXPECT_TRUE(text.contains("\"Time\" INTEGER"));

  // Date-time and document fields are TEXT as well, but with the ISO8601 and BINARY collations in
  // place of SYSTEMNOCASE.
  EXPECT_EQ(ddl_suffix(FieldKind::DateTime), " TEXT COLLATE ISO8601");
  EXPECT_EQ(ddl_suffix(FieldKind::Document), " TEXT COLLATE BINARY");
  // The full statement for Pass shows the pattern: table and field names in double quotes, ID
  // first and unquoted, then the fields in record-type order, each followed by its kind's suffix.
  EXPECT_EQ(create_table_sql(Pass()),
            "CREATE TABLE \"Pass\"(ID INTEGER PRIMARY KEY AUTOINCREMENT, \"idtu\" INTEGER, "
            "\"User\" TEXT COLLATE SYSTEMNOCASE, \"Pass\" TEXT COLLATE SYSTEMNOCASE, \"Wait\" INTEGER)");
}

TEST(StoreOpen, PageSizeIs4096ForPlainAndEncrypted) {
  test_support::TempFolder dir;
  for (const QString& key : {QString(), kOptionsKey}) {
    const QString path = dir.file(key.isEmpty() ? "plain.db" : "keyed.db");
    ASSERT_TRUE(open_store(path, &CreateOpcjeModel, key));
    auto db = open_store(path, &CreateOpcjeModel, key);
    ASSERT_TRUE(db);
    auto page = db->execute_list({}, "PRAGMA page_size");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rows[0][0].toLongLong(), 4096);
    auto cache = db->execute_list({}, "PRAGMA cache_size");
    ASSERT_TRUE(cache);
    // cache_size is a per-connection setting and is not stored in the file, so 10000 here shows
    // that each open sets it.
    EXPECT_EQ(cache->rows[0][0].toLongLong(), 10000);
    // A size that is a whole multiple of 4096 means every page written has that size, in the
    // encrypted file too.
    EXPECT_EQ(QFileInfo(path).size() % 4096, 0);
  }
}

TEST(StoreOpen, MissingColumnsAreAddedWithoutLosingRows) {
  test_support::TempFolder dir;
  const QString path = dir.file("tu_opc.db");
  {
    // An older file: table Opcje with only its first column and one row.
    auto model = std::make_unique<StoreModel>();
    // The old type has only Nazwa, so the file gets an Opcje table without the Opc column of the
    // full model.
    RecordType old_opcje{"Opcje", {{"Nazwa", FieldKind::Text}}};
    model->types = {&old_opcje};
    auto db = Store::connect(*model, {path, kOptionsKey, false, {}});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->create_missing_tables());
    ASSERT_TRUE(db->execute("INSERT INTO Opcje (Nazwa) VALUES (?)", {"opc"}));
  }
  // Opening with the full Opcje model adds the missing column through create_missing_tables and
  // keeps the row written above.
  auto db = open_store(path, &CreateOpcjeModel, kOptionsKey);
  ASSERT_TRUE(db);
  const auto rows = db->retrieve_list(Opcje(), {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text(u"Nazwa"), "opc");
  // The added column has no value in the old row and reads as empty document text.
  EXPECT_EQ(rows[0].document_text(u"Opc"), "");
  Record rec = rows[0];
  rec.set_text(u"Opc", "{\"dir\":\"/tmp\"}");
  EXPECT_TRUE(db->update(rec));
  // After the update the stored text parses as a JSON document, so the added column takes full
  // values like any other.
  EXPECT_EQ(db->retrieve(Opcje(), rec.id())->document(u"Opc").value("dir").toString(), "/tmp");
}

TEST(StoreOpen, FirstCreationSeedsGroupsAndAccounts) {
  test_support::TempFolder dir;
  const QString admin_hash = password_hash("tajne");
  const QString path = dir.file("tu_dane_u.db");
  {
    auto db = open_store(path, &CreateDaneModel, kQuoteKey, true, admin_hash);
    ASSERT_TRUE(db);
    const auto groups = db->retrieve_list(AuthGroup(), "order by ID");
    // Seeding writes four groups with IDs from 1, in the order Admin, Supervisor, User, Guest.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].id(), 1);
    EXPECT_EQ(groups[0].text(u"Ident"), "Admin");
    EXPECT_EQ(groups[1].text(u"Ident"), "Supervisor");
    EXPECT_EQ(groups[2].text(u"Ident"), "User");
    EXPECT_EQ(groups[3].text(u"Ident"), "Guest");

    const auto users = db->retrieve_list(AuthUser(), "order by ID");
    // Three accounts are seeded, one for every group but Guest, each named after its group in both
    // LogonName and DisplayName.
    ASSERT_EQ(users.size(), 3u);
    const char* names[] = {"Admin", "Supervisor", "User"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(users[i].text(u"LogonName"), names[i]);
      EXPECT_EQ(users[i].text(u"DisplayName"), names[i]);
      // GroupRights holds a group ID, so looking it up in AuthGroup gives back the group's name.
      const QString group_ident =
          db->one_field_value(AuthGroup(), u"Ident", "ID=?", {users[i].integer(u"GroupRights")})->toString();
      EXPECT_EQ(group_ident, names[i]);
    }
    EXPECT_EQ(users[0].integer(u"GroupRights"), 1);
    EXPECT_EQ(users[0].text(u"PasswordHashHexa"), admin_hash);
    // Only Admin gets the hash that was passed in; the other two get kUnusablePasswordHash.
    EXPECT_EQ(users[1].text(u"PasswordHashHexa"), kUnusablePasswordHash);
    EXPECT_EQ(users[2].text(u"PasswordHashHexa"), kUnusablePasswordHash);
    // Removed accounts stay removed: seeding happens only on creation.
    EXPECT_TRUE(db->delete_record(AuthUser(), users[1].id()));
  }
  // The reopen passes a different admin hash; the file already exists, so no seeding runs, the
  // deleted account stays gone and Admin keeps its first hash.
  auto db = open_store(path, &CreateDaneModel, kQuoteKey, true, password_hash("other"));
  ASSERT_TRUE(db);
  EXPECT_EQ(db->retrieve_list(AuthUser(), {}).size(), 2u);
  EXPECT_EQ(db->retrieve_list(AuthGroup(), {}).size(), 4u);
  EXPECT_EQ(db->one_field_value(AuthUser(), u"PasswordHashHexa", "LogonName=?", {"Admin"})->toString(),
            admin_hash);
}

TEST(StoreOpen, NoAdminHashLeavesAdminUnusable) {
  test_support::TempFolder dir;
  // An empty admin hash still seeds Admin, but with the unusable hash.
  auto db = open_store(dir.file("tu_dane_u.db"), &CreateDaneModel, kQuoteKey, true, {});
  ASSERT_TRUE(db);
  EXPECT_EQ(db->one_field_value(AuthUser(), u"PasswordHashHexa", "LogonName=?", {"Admin"})->toString(),
            kUnusablePasswordHash);
}

TEST(StoreOpen, MissingFolderFailsWithoutCreatingAnything) {
  test_support::TempFolder dir;
  QString error;
  const auto model = CreatePassModel();
  // The parent folder "brak" does not exist; connect fails, sets the error text and does not
  // create the folder.
  EXPECT_FALSE(Store::connect(*model, {dir.file("brak/tu_log.db"), {}, false, {}}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir.file("brak")));
}
