#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

#include "data/store/auth.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"
#include "users/prompts.h"

namespace users_test {

inline const QString kAdminPassword = QStringLiteral("tajne");

// Prompts that answer from a script and remember what was shown.
struct FakePrompts : users::Prompts {
  QStringList warnings;
  QStringList questions;
  QStringList password_captions;
  bool answer_yes = true;
  // Answers of the password box in turn; nullopt is Cancel. None left: Cancel.
  std::deque<std::optional<QString>> passwords;

  void warning(const QString& text) override { warnings << text; }
  bool ask(const QString& text) override {
    questions << text;
    return answer_yes;
  }
  std::optional<QString> ask_password(const QString& caption, const QString&) override {
    password_captions << caption;
    if (passwords.empty()) return std::nullopt;
    const bool cancelled = !passwords.front().has_value();
    const QString text = passwords.front().value_or(QString());
    passwords.pop_front();
    if (cancelled) return std::nullopt;
    return text;
  }
};

// The stores of a test installation in their own folder, the quote store
// open and "Admin" (password "tajne") signed in.
struct UsersStore {
  test_support::TempFolder dir;
  QStringList warnings;
  std::unique_ptr<store::StoreSet> stores;

  UsersStore() { reopen(); }

  // As at the next start of the program: the stores opened again.
  void reopen() {
    stores.reset();
    stores = std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys(kAdminPassword),
                                               [this](const QString& t) { warnings << t; });
    stores->open_dane();
  }

  store::Store& db() { return *stores->Db_dane; }

  bool sign_in(const QString& login, const QString& password) { return store::sign_in(db(), login, password); }

  qint64 group_id(const QString& ident) {
    const std::optional<QVariant> id = db().one_field_value(store::AuthGroup(), u"ID", "Ident=?", {ident});
    return id ? id->toLongLong() : -1;
  }

  // A user written straight into the store.
  qint64 add_user(const QString& login, const QString& name, const QString& password, const QString& group,
                  const QString& hash = {}) {
    store::Record u(store::AuthUser());
    u.set_text(u"LogonName", login);
    u.set_text(u"DisplayName", name);
    u.set_text(u"PasswordHashHexa", hash.isEmpty() ? store::password_hash(password) : hash);
    u.set_integer(u"GroupRights", group_id(group));
    return db().add(u);
  }

  qint64 user_id(const QString& login) {
    const std::optional<QVariant> id = db().one_field_value(store::AuthUser(), u"ID", "LogonName=?", {login});
    return id ? id->toLongLong() : -1;
  }
};

}  // namespace users_test
