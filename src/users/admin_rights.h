#pragma once
#include <optional>

#include "data/store/record.h"

namespace store {
class Store;
}

namespace users {

class Prompts;

// The group of the administrators: only its members manage the program's
// users and see the portal logins.
inline constexpr qint64 kAdminGroupId = 1;

inline constexpr const char* kAdminPasswordCaption = "Hasło administratora";
inline constexpr const char* kPasswordPrompt = "Hasło";
inline constexpr const char* kWrongPasswordText = "Złe hasło!";

// The signed-in user's row as the store holds it now; nullopt when no one is
// signed in, the store is closed or the row is gone.
std::optional<store::Record> signed_in_user_record(store::Store* db_dane);

// Whether the signed-in user is an administrator now. The group is read from
// the store at every call, so a user demoted or deleted during the run loses
// the rights at once.
bool is_administrator_now(store::Store* db_dane);

// Asks the signed-in administrator for his own program password. False
// without a word for anyone who is not an administrator now and when the
// question is cancelled; a wrong password is told with "Złe hasło!".
bool confirm_admin_password(store::Store* db_dane, Prompts& prompts);

}  // namespace users
