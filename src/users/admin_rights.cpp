/*
 * Decides whether the signed-in user is an administrator by reading that user's row afresh from
 * the data store on every call. It gates sensitive actions behind retyping that user's program
 * password. The check compares the hash of the typed text with the stored hex hash.
 */
#include "users/admin_rights.h"

#include "data/store/auth.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "users/prompts.h"

namespace users {

std::optional<store::Record> signed_in_user_record(store::Store* db_dane) {
  if (!db_dane) return std::nullopt;
  const std::optional<store::SignedInUser>& session = db_dane->session_user();
  if (!session) return std::nullopt;
  // The row is looked up by the session's ID each time, so a row deleted since sign-in gives
  // nullopt.
  return db_dane->retrieve(store::AuthUser(), session->ID);
}

bool is_administrator_now(store::Store* db_dane) {
  const std::optional<store::Record> user = signed_in_user_record(db_dane);
  return user && user->integer(u"GroupRights") == kAdminGroupId;
}

bool confirm_admin_password(store::Store* db_dane, Prompts& prompts) {
  const std::optional<store::Record> user = signed_in_user_record(db_dane);
  // Rights are checked before asking, so a non-administrator never sees the password box.
  if (!user || user->integer(u"GroupRights") != kAdminGroupId) return false;
  const std::optional<QString> typed =
      prompts.ask_password(QString::fromUtf8(kAdminPasswordCaption), QString::fromUtf8(kPasswordPrompt));
  if (!typed) return false;
  // The typed text is hashed the same way as the stored value before hashes_match compares the
  // two.
  if (!store::hashes_match(store::password_hash(*typed), user->text(u"PasswordHashHexa"))) {
    prompts.warning(QString::fromUtf8(kWrongPasswordText));
    return false;
  }
  return true;
}

}  // namespace users
