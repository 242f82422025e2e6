/*
 * Checks StoreSet, which opens the program's four store files in one folder with the keys from a
 * StoreKeys value: the catalogue, the quote data, the options and the logins store. Each open_* or
 * start_login call fills a model and store pair when it succeeds and keeps that pair on a repeat
 * call. When it fails it leaves the pair null and sends a fixed warning text to the callback.
 * close_stores releases whatever is open in a set order and returns the names it closed.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/installation.h"
#include "support/temp_folder.h"
#include "store_test_util.h"

using namespace store;
using namespace store_test;

namespace {

// The fields are in this order: quote key, options key, logins key, admin hash. The default logins
// key holds a non-ASCII letter and both quote kinds.
StoreKeys test_keys(const QString& logins_key = QStringLiteral("klucz-loginów'\"")) {
  return {kQuoteKey, kOptionsKey, logins_key, password_hash("tajne")};
}

// Collects every warning the set sends, so a test can compare the texts and count how often they
// came.
struct Warnings {
  QStringList shown;
  StoreSet::Warning callback() {
    // The lambda captures this, so the Warnings object has to outlive the StoreSet it is handed
    // to.
    return [this](const QString& text) { shown << text; };
  }
};

// The expected warning texts, as QString so they compare directly with what the callback received.
const QString kData = QString::fromUtf8(kDataStoreWarning);
const QString kLogins = QString::fromUtf8(kLoginsStoreWarning);

}  // namespace

TEST(StoreSet, OpensAllFourStoresInTheProgramFolder) {
  test_support::TempFolder dir;
  Warnings w;
  StoreSet set(dir.path(), test_keys(), w.callback());
  EXPECT_TRUE(set.open_dane());
  EXPECT_TRUE(set.open_catalogue());
  EXPECT_TRUE(set.open_opc());
  EXPECT_TRUE(set.start_login());
  // The empty list shows that none of the four opens warned.
  EXPECT_TRUE(w.shown.isEmpty());
  for (const char* name : {kCatalogueFile, kQuoteFile, kOptionsFile, kLoginsFile})
    EXPECT_TRUE(QFile::exists(dir.file(QString::fromLatin1(name)))) << name;
  // Only the catalogue is written plain; the quote, options and logins files are keyed and so lack
  // the plain header.
  EXPECT_EQ(file_head(dir.file("serwery.db")), kPlainHeader);
  EXPECT_NE(file_head(dir.file("tu_dane_u.db")), kPlainHeader);
  EXPECT_NE(file_head(dir.file("tu_opc.db")), kPlainHeader);
  EXPECT_NE(file_head(dir.file("tu_log.db")), kPlainHeader);
  ASSERT_TRUE(set.Model && set.Database && set.Model_dane && set.Db_dane && set.Model_opc && set.Db_opc &&
              set.Model_login && set.Db_login);
  EXPECT_EQ(set.Model_dane->types.size(), 3);
  EXPECT_EQ(set.Model->root, "root");
  // The catalogue has the user tables too, the admin hash from the installation.
  EXPECT_TRUE(sign_in(*set.Database, "Admin", "tajne"));
  EXPECT_TRUE(sign_in(*set.Db_dane, "Admin", "tajne"));
  // A second open of an open store keeps it.
  Store* before = set.Db_dane.get();
  EXPECT_TRUE(set.open_dane());
  // The same Store pointer shows the second call did not reopen the file.
  EXPECT_EQ(set.Db_dane.get(), before);
}

TEST(StoreSet, EmptyLoginsKeyGivesPlainLoginsFile) {
  test_support::TempFolder dir;
  // No callback is given here, and an empty logins key gives a plain logins file.
  StoreSet set(dir.path(), test_keys(QString()));
  ASSERT_TRUE(set.start_login());
  EXPECT_EQ(file_head(dir.file("tu_log.db")), kPlainHeader);
}

TEST(StoreSet, KeysComeFromTheInstallation) {
  platform::Installation inst;
  inst.quote_store_key = "q";
  inst.options_store_key = "o";
  inst.logins_store_key = "l";
  inst.admin_password_hash = "h";
  // from_installation copies the four key fields unchanged.
  const StoreKeys keys = StoreKeys::from_installation(inst);
  EXPECT_EQ(keys.quote_store_key, "q");
  EXPECT_EQ(keys.options_store_key, "o");
  EXPECT_EQ(keys.logins_store_key, "l");
  EXPECT_EQ(keys.admin_password_hash, "h");
}

// The two encrypted stores written with swapped keys: each open fails with
// the data warning and leaves its fields clear.
TEST(StoreSet, WrongKeysWarnAndLeaveTheStoreClosed) {
  test_support::TempFolder dir;
  {
    // The writer creates both keyed files with the right keys and closes them at the end of the
    // block.
    StoreSet writer(dir.path(), test_keys());
    ASSERT_TRUE(writer.open_dane());
    ASSERT_TRUE(writer.open_opc());
  }
  StoreKeys swapped = test_keys();
  // After the swap each file is opened with the other file's key.
  std::swap(swapped.quote_store_key, swapped.options_store_key);
  Warnings w;
  StoreSet set(dir.path(), swapped, w.callback());
  EXPECT_FALSE(set.open_dane());
  EXPECT_FALSE(set.Model_dane);
  EXPECT_FALSE(set.Db_dane);
  EXPECT_FALSE(set.open_opc());
  EXPECT_FALSE(set.Model_opc);
  EXPECT_FALSE(set.Db_opc);
  // Both failures give the same data warning, once for each failed open.
  EXPECT_EQ(w.shown, QStringList({kData, kData}));
  EXPECT_FALSE(set.last_error().contains(kQuoteKey));

  StoreSet right(dir.path(), test_keys(), w.callback());
  EXPECT_TRUE(right.open_dane());
  EXPECT_TRUE(right.open_opc());
  // With the right keys both files open and no further warning is added.
  EXPECT_EQ(w.shown.size(), 2);
}

TEST(StoreSet, StartLoginRetriesAfterFailureAndOpensOnce) {
  test_support::TempFolder dir;
  {
    StoreSet writer(dir.path(), test_keys("prawdziwy"));
    ASSERT_TRUE(writer.start_login());
    Record rec(Pass());
    rec.set_text(u"User", "agent");
    // One Pass row is written so the later open can show it read this same file.
    ASSERT_GT(writer.Db_login->add(rec), 0);
  }
  Warnings w;
  StoreSet set(dir.path(), test_keys("zły"), w.callback());
  EXPECT_FALSE(set.start_login());
  EXPECT_FALSE(set.Model_login);
  EXPECT_FALSE(set.Db_login);
  // A failed start_login is not remembered: the second call tries again, fails again and warns
  // again.
  EXPECT_FALSE(set.start_login());
  EXPECT_EQ(w.shown, QStringList({kLogins, kLogins}));

  // The right key (as after the installation was fixed): opens once, then
  // every call returns at once with the same store.
  StoreSet fixed(dir.path(), test_keys("prawdziwy"), w.callback());
  ASSERT_TRUE(fixed.start_login());
  Store* opened = fixed.Db_login.get();
  StoreModel* model = fixed.Model_login.get();
  // Once the store is open, further calls return true without reopening or warning, and both
  // pointers stay the same.
  EXPECT_TRUE(fixed.start_login());
  EXPECT_TRUE(fixed.start_login());
  EXPECT_EQ(fixed.Db_login.get(), opened);
  EXPECT_EQ(fixed.Model_login.get(), model);
  EXPECT_EQ(fixed.Db_login->retrieve_list(Pass(), {}).size(), 1u);
  EXPECT_EQ(w.shown.size(), 2);
}

TEST(StoreSet, CloseOrderAndIdempotence) {
  test_support::TempFolder dir;
  StoreSet set(dir.path(), test_keys());
  ASSERT_TRUE(set.open_dane());
  ASSERT_TRUE(set.open_catalogue());
  ASSERT_TRUE(set.open_opc());
  ASSERT_TRUE(set.start_login());
  // The close order is fixed, not the reverse of opening: catalogue, logins, options, then quote
  // store, each store before its model.
  EXPECT_EQ(set.close_stores(), QStringList({"Database", "Model", "Db_login", "Model_login", "Db_opc", "Model_opc",
                                             "Db_dane", "Model_dane"}));
  EXPECT_FALSE(set.Model || set.Database || set.Model_dane || set.Db_dane || set.Model_opc || set.Db_opc ||
               set.Model_login || set.Db_login);
  // A second close finds nothing open and returns an empty list.
  EXPECT_TRUE(set.close_stores().isEmpty());

  // Stores that never opened are skipped; the rest keep the order.
  StoreSet partial(dir.path(), test_keys());
  ASSERT_TRUE(partial.open_dane());
  ASSERT_TRUE(partial.open_catalogue());
  // Only the two pairs that opened are named, in the same relative order.
  EXPECT_EQ(partial.close_stores(), QStringList({"Database", "Model", "Db_dane", "Model_dane"}));

  // Closed files open again (nothing was left locked or half-written).
  StoreSet again(dir.path(), test_keys());
  // A fresh set opens the same files again after the close.
  EXPECT_TRUE(again.open_dane());
  EXPECT_TRUE(again.start_login());
}
