// Damaged store files: a file of zero length, a folder in the file's place
// and a broken page are refused with the store's warning and left byte for
// byte as they were; a store that fails once it is open tells the agent.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/store/auth.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "support/temp_folder.h"
#include "store_test_util.h"

using namespace store;
using namespace store_test;

namespace {

StoreKeys test_keys() { return {kQuoteKey, kOptionsKey, QStringLiteral("klucz-loginów"), password_hash("tajne")}; }

struct Notices {
  QStringList warnings;
  QStringList failures;
  void attach(StoreSet& set) {
    set.set_warning([this](const QString& t) { warnings << t; });
    set.set_failure_notice([this](const QString& t) { failures << t; });
  }
};

QByteArray read_all(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void write_all(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// One store of the set, opened the way the program opens it.
struct StoreCase {
  const char* name;
  const char* file;
  bool (StoreSet::*open)();
  const char* warning;  // nullptr: the program entry gives the catalogue's own message
};

const StoreCase kStores[] = {
    {"catalogue", kCatalogueFile, &StoreSet::open_catalogue, nullptr},
    {"quote", kQuoteFile, &StoreSet::open_dane, kDataStoreWarning},
    {"options", kOptionsFile, &StoreSet::open_opc, kDataStoreWarning},
    {"logins", kLoginsFile, &StoreSet::start_login, kLoginsStoreWarning},
};

QStringList expected_warnings(const StoreCase& c) {
  return c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList{};
}

// Every file of the folder with its bytes, to see that nothing was written or added.
QMap<QString, QByteArray> folder_contents(const QString& dir) {
  QMap<QString, QByteArray> out;
  for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
    out.insert(fi.fileName(), fi.isDir() ? QByteArray("<folder>") : read_all(fi.filePath()));
  return out;
}

}  // namespace

TEST(StoreDamage, ZeroLengthFileIsDamageNotANewStore) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder dir;
    const QString path = dir.file(QString::fromLatin1(c.file));
    write_all(path, {});
    const auto before = folder_contents(dir.path());
    StoreSet set(dir.path(), test_keys());
    Notices n;
    n.attach(set);
    EXPECT_FALSE((set.*c.open)());
    EXPECT_EQ(n.warnings, expected_warnings(c));
    EXPECT_FALSE(set.Model || set.Model_dane || set.Model_opc || set.Model_login);
    EXPECT_EQ(folder_contents(dir.path()), before);
  }
}

TEST(StoreDamage, FolderInPlaceOfTheFileIsRefused) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(c.file)));
    StoreSet set(dir.path(), test_keys());
    Notices n;
    n.attach(set);
    EXPECT_FALSE((set.*c.open)());
    EXPECT_EQ(n.warnings, expected_warnings(c));
    EXPECT_TRUE(QFileInfo(dir.file(QString::fromLatin1(c.file))).isDir());
  }
}

// A byte flipped in the first table page: the first read of the catalogue of
// tables still works, only the check of every page sees it.
TEST(StoreDamage, BrokenTablePageFailsTheQuickCheckAndStaysAsItWas) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder dir;
    const QString path = dir.file(QString::fromLatin1(c.file));
    {
      StoreSet writer(dir.path(), test_keys());
      ASSERT_TRUE((writer.*c.open)());
    }
    QByteArray bytes = read_all(path);
    ASSERT_GT(bytes.size(), 2 * 4096);
    bytes[4096] = static_cast<char>(bytes[4096] ^ 0x5a);
    write_all(path, bytes);

    StoreSet set(dir.path(), test_keys());
    Notices n;
    n.attach(set);
    EXPECT_FALSE((set.*c.open)());
    EXPECT_EQ(n.warnings, expected_warnings(c));
    EXPECT_FALSE(set.last_error().isEmpty());
    EXPECT_EQ(read_all(path), bytes);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
  }
}

// Only a missing file is a new store: the logins store is created on first
// need and opens again as the same store.
TEST(StoreDamage, MissingLoginsStoreIsCreatedNew) {
  test_support::TempFolder dir;
  {
    StoreSet set(dir.path(), test_keys());
    ASSERT_TRUE(set.start_login());
    Record rec(Pass());
    rec.set_text(u"User", "agent");
    ASSERT_GT(set.Db_login->add(rec), 0);
  }
  EXPECT_GT(QFileInfo(dir.file(kLoginsFile)).size(), 0);
  StoreSet again(dir.path(), test_keys());
  ASSERT_TRUE(again.start_login());
  EXPECT_EQ(again.Db_login->retrieve_list(Pass(), {}).size(), 1u);
}

// Reads and writes of an open store that fail in the engine reach the agent
// with the store's text; the caller still sees the failure.
TEST(StoreDamage, FailingReadsAndWritesOfAnOpenStoreAreReported) {
  test_support::TempFolder dir;
  StoreSet set(dir.path(), {kQuoteKey, kOptionsKey, QString(), password_hash("tajne")});
  Notices n;
  n.attach(set);
  ASSERT_TRUE(set.open_catalogue());
  ASSERT_TRUE(set.start_login());
  Record insurer(TU());
  insurer.set_text(u"nazwa", "Warta");
  const qint64 id = set.Database->add(insurer);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(n.failures.isEmpty());

  // Another program takes the tables away under the open connections.
  for (const char* file : {kCatalogueFile, kLoginsFile}) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.file(file)).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, file == kCatalogueFile ? "DROP TABLE TU" : "DROP TABLE Pass", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }

  const QString catalogue = QString::fromUtf8(kCatalogueStoreFailure);
  const QString logins = QString::fromUtf8(kLoginsStoreFailure);
  struct Case {
    const char* what;
    std::function<bool()> call;  // true when the caller saw the failure
    QString notice;
  };
  const Case cases[] = {
      {"list read", [&] { return !set.Database->execute_list({&TU()}, "select nazwa from tu"); }, catalogue},
      {"record read", [&] { return !set.Database->retrieve(TU(), id); }, catalogue},
      {"field read", [&] { return !set.Database->one_field_value(TU(), u"adres", "ID=?", {id}); }, catalogue},
      {"tick write",
       [&] { return !set.Database->update_field(TU(), id, u"tak", QVariant::fromValue<qint64>(1)); }, catalogue},
      {"login read", [&] { return set.Db_login->retrieve_list(Pass(), {}).empty(); }, logins},
      {"login write",
       [&] {
         Record rec(Pass());
         return set.Db_login->add(rec) == 0;
       },
       logins},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n.failures.clear();
    EXPECT_TRUE(c.call());
    EXPECT_EQ(n.failures, QStringList{c.notice});
  }
  EXPECT_TRUE(n.warnings.isEmpty());
}

// A write the store refuses by its rules (a login that is taken) is no damage:
// the caller explains it, nothing else is said.
TEST(StoreDamage, RefusedWriteIsNotReportedAsDamage) {
  test_support::TempFolder dir;
  StoreSet set(dir.path(), test_keys());
  Notices n;
  n.attach(set);
  ASSERT_TRUE(set.open_dane());
  Record again(AuthUser());
  again.set_text(u"LogonName", "admin");
  EXPECT_EQ(set.Db_dane->add(again), 0);
  EXPECT_TRUE(set.Db_dane->last_error().contains("UNIQUE constraint failed")) << set.Db_dane->last_error().toStdString();
  EXPECT_TRUE(n.failures.isEmpty());
}
