// The program's binary links Qt WebEngine, whose NSS loads a plain libsqlite3
// at run time; this test lives in a binary that links it too.
#include <QFileInfo>
#include <QWebEngineUrlScheme>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "data/store/auth.h"
#include "data/store/store_test_util.h"
#include "support/temp_folder.h"

using namespace store;
using namespace store_test;

namespace {

QString library_of(const void* symbol) {
  Dl_info info{};
  if (dladdr(symbol, &info) == 0 || !info.dli_fname) return {};
  return QString::fromLocal8Bit(info.dli_fname);
}

}  // namespace

// This binary links Qt WebEngine, whose NSS loads a plain libsqlite3 at run
// time. The codec only works when every sqlite3_* call reaches SQLCipher.
TEST(StoreOpen, KeyedFileIsEncryptedWithWebEngineAndPlainSqliteLoaded) {
  // Keeps Qt WebEngine among this binary's libraries.
  EXPECT_FALSE(QWebEngineUrlScheme::schemeByName("velmaro-no-such-scheme").name() == "x");
  // As NSS would do it: the plain engine loaded into the global scope.
  void* plain = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);

  const QString open_lib = library_of(reinterpret_cast<const void*>(&sqlite3_open_v2));
  const QString key_lib = library_of(reinterpret_cast<const void*>(&sqlite3_key));
  EXPECT_TRUE(open_lib.contains("sqlcipher")) << open_lib.toStdString();
  EXPECT_EQ(open_lib.toStdString(), key_lib.toStdString());

  test_support::TempFolder dir;
  const QString path = dir.file("tu_dane_u.db");
  {
    auto db = open_store(path, &CreateDaneModel, kQuoteKey, true, password_hash("x"));
    ASSERT_TRUE(db);
  }
  const QByteArray head = file_head(path);
  ASSERT_EQ(head.size(), 16);
  EXPECT_NE(head, kPlainHeader);
  EXPECT_FALSE(head.startsWith("SQLite format 3"));
  if (plain) dlclose(plain);
}

