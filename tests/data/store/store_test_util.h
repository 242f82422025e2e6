/*
 * Helpers shared by the store tests: the keys for the two encrypted stores, a one-call open that
 * gives a ready store or nullptr, and a reader of a file's first bytes that tells a plain SQLite
 * file from a keyed one.
 */
#pragma once
#include <QFile>
#include <QString>
#include <memory>

#include "data/store/store.h"
#include "data/store/store_model.h"

namespace store_test {

inline const QString kQuoteKey = QStringLiteral("Vk8d6219ryzaqm$%F");
inline const QString kOptionsKey = QStringLiteral("Vk8d6219ryzaqm$%O");

// The three opening steps in one call; nullptr when any fails.
inline std::unique_ptr<store::Store> open_store(const QString& path, std::unique_ptr<store::StoreModel> (*factory)(),
                                                const QString& key = {}, bool user_authentication = false,
                                                const QString& admin_hash = {}) {
  const auto model = factory();
  store::StoreOptions options;
  options.path = path;
  options.key = key;
  options.user_authentication = user_authentication;
  options.admin_password_hash = admin_hash;
  auto db = store::Store::connect(*model, options);
  // Either step failing gives nullptr, so a wrong key, which only create_missing_tables detects,
  // shows as a null result.
  if (!db || !db->create_missing_tables()) return nullptr;
  return db;
}

// Returns an empty array when the file cannot be opened; the default of 16 bytes is the length of
// the plain header.
inline QByteArray file_head(const QString& path, int size = 16) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(size);
}

// The explicit length keeps the trailing NUL as part of the 16-byte header.
inline const QByteArray kPlainHeader("SQLite format 3\0", 16);

}  // namespace store_test
