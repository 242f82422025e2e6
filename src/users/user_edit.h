#pragma once
#include <QString>

#include "data/bind_to_kb.h"
#include "data/memtable/memtable_fwd.h"

namespace store {
class Store;
}

namespace users {

class Prompts;

// The status list of the user dialog, by index.
enum UserStatus {
  kStatusAdministrator = 0,
  kStatusUser = 1,
};

// What the user dialog holds: the texts as typed and the chosen status.
struct UserForm {
  QString displayname;
  QString logonname;
  QString password;  // empty: no new password (when editing)
  int status = kStatusUser;
};

// The user dialog without its window: reading the edited user, the checks
// of the OK button in their order and storing the user.
class UserEdit {
 public:
  // `edit` false with `id` -1 for a new user. `users_list` is the open users
  // list the names are checked against; without it only the blank-login test
  // applies. `notify` tells the agent of a failed query (the toast).
  UserEdit(store::Store* db_dane, bool edit, qint64 id, const MemTable* users_list, quote::Notifier notify);

  bool edit() const { return edit_; }
  // The edited user; after a new user is stored, his new ID.
  qint64 id() const { return id_; }

  // The form at opening: the edited user's names and status (the password
  // stays empty), or an empty form with the status "użytkownik".
  UserForm wczytaj_dane() const;

  // The OK button. Runs the checks in their order; the first that fails is
  // told (or, for a cancelled repeat of the password, nothing is) and false
  // is returned, so the dialog stays open. When all pass, the user is stored;
  // true only when the store took it.
  bool BitBtn1Click(const UserForm& form, Prompts& prompts);

  // True unless an edited user is being made "użytkownik" while no other
  // user is in the administrators' group.
  bool check_admin_remains(int status) const;

  // Stores the user: a new one always gets the hash of the typed password, an
  // edited one only when a password was typed. False when the group or the
  // edited user is missing or the store refused the write; `failure` then
  // holds the text to show.
  bool zapisz_dane(const UserForm& form, QString* failure);

 private:
  // An administrator may not be left with an empty password.
  bool admin_password_missing(const UserForm& form) const;

  store::Store* db_;
  bool edit_;
  qint64 id_;
  const MemTable* users_list_;
  quote::Notifier notify_;
};

}  // namespace users
