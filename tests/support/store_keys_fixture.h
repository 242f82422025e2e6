#pragma once
#include <QString>

#include "data/store/auth.h"
#include "data/store/store_set.h"

namespace test_support {

// Store keys of a test installation whose "Admin" signs in with `admin_password`.
inline store::StoreKeys store_keys(const QString& admin_password) {
  store::StoreKeys keys;
  keys.quote_store_key = QStringLiteral("Vk8d6219ryzaqm$%F");
  keys.options_store_key = QStringLiteral("Vk8d6219ryzaqm$%O");
  keys.logins_store_key = QStringLiteral("logins-key");
  keys.admin_password_hash = store::password_hash(admin_password);
  return keys;
}

}  // namespace test_support
