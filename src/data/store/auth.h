#pragma once
#include <QString>
#include <QStringView>
#include <optional>

#include "data/store/signed_in_user.h"
#include "data/store/record.h"

// Program users and groups as stored in the user tables of a store with user
// authentication: the password hash, sign-in, the built-in rows and the
// group rights.
namespace store {

class Store;

// SHA-256 of "kemo" followed by the password in UTF-8, as 64 lower-case hex
// digits. No salt: the installed administrator hash is in this form.
QString password_hash(const QString& password);

// Stored for accounts that must exist but that no one may sign in to: it is
// not hexadecimal, so no password hash ever equals it.
inline constexpr const char* kUnusablePasswordHash = "!locked";

// Case-insensitive comparison of two hex hashes, in time independent of where
// they differ. False for anything that is not 64 hex digits.
bool hashes_match(const QString& a, const QString& b);

// The password the user tables' own built-in accounts are made with, the
// same in every store: known to anyone, so it never signs anyone in.
inline constexpr const char* kOrmDefaultPassword = "plovrak";

// True when `hash` is that of kOrmDefaultPassword: sign-in refuses such an
// account, so no account may be given it either.
bool signs_in_nobody(const QString& hash);

// Signs in on a store with user authentication: the account whose LogonName
// equals `login` (letter case ignored, by the column's collation) and whose
// stored hash equals the hash of `password`. An account whose stored hash is
// that of kOrmDefaultPassword is refused as a wrong password would be. On
// success the store's session holds the user and true is returned; on
// failure the session is cleared.
bool sign_in(Store& store, const QString& login, const QString& password);

SignedInUser signed_in_user_from_record(const Record& rec);

// ---- group rights
//
// AccessRights holds the group's rights as a comma-separated list of
// lower-case names, no blanks, e.g. "read,write,users,sql,own-password":
//   read          read every table
//   write         add, change and delete rows of every table but the user tables
//   users         change the user tables
//   sql           run list queries given as SQL text
//   own-password  change one's own password
// Known names are written in this order; unknown names are kept after them.
// The rights are recorded for the groups; nothing in the program enforces
// them beyond the administrator test (group ID 1), nor a session expiry.
namespace rights {
inline constexpr const char* kRead = "read";
inline constexpr const char* kWrite = "write";
inline constexpr const char* kUsers = "users";
inline constexpr const char* kSql = "sql";
inline constexpr const char* kOwnPassword = "own-password";

bool has(const QString& rights, const QString& right);
// `rights` with `right` added (unchanged when already there), in canonical form.
QString with(const QString& rights, const QString& right);
}  // namespace rights

// Session time-out (minutes) and own-password right that every group gets at
// an administrator's start.
inline constexpr int kAdminSessionTimeout = 600;

// When the store's signed-in user belongs to group 1: every AuthGroup row gets
// SessionTimeout 600 and the own-password right. Running it again changes
// nothing. False when a row could not be read or written; nothing is done
// (and true returned) for any other user.
bool set_group_rights(Store& db_dane);

// Filled by Store::create_missing_tables when it has just created the table.
bool seed_auth_groups(Store& store);
bool seed_auth_users(Store& store, const QString& admin_password_hash);

}  // namespace store
