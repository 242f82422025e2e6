#pragma once
#include <QString>

#include "data/bind_to_kb.h"
#include "data/memtable/memtable.h"

namespace store {
class Store;
}

namespace users {

class Prompts;

// The users list without its window: the table `tuser` (id, displayname,
// logonname, ident) read from the quote store, the current row, and what
// opening, reloading and deleting do to them.
class UsersList {
 public:
  // The list query, by display name; the first view after the built-in
  // accounts were removed comes in the store's own order.
  static const char* const kListQuery;
  static const char* const kListQueryUnordered;

  // `notify` tells the agent of a failed query (the toast).
  UsersList(store::Store* db_dane, quote::Notifier notify);

  MemTable tuser;
  // The current row of `tuser`; -1 when there is none. The window keeps it
  // in step with its selection.
  int current = -1;
  // Set after a deletion or a user dialog that ended with OK.
  bool ok = false;

  // Reloads `tuser` by the list query and moves to the row that was current,
  // when it is still there (else to the first row). False when the query
  // failed: the list is closed then, and the window says "Brak uprawnień!".
  bool zaladuj_dane() { return load(QString::fromLatin1(kListQuery)); }

  // The opening: `ok` false, the list loaded, the built-in accounts removed
  // (then the list is read again in the store's order), the first row
  // current. False when the list could not be read.
  bool FormCreate();

  // The delete button: refuses to delete the last administrator, asks, then
  // deletes the current user and reloads. A refused deletion is told.
  void sb_scan_delClick(Prompts& prompts);

  // After an add or edit dialog: `ok` once it ended with OK, and a reload.
  bool user_dialog_closed(bool dialog_ok);

  // The id of the current row; -1 when there is none.
  qint64 current_id() const;
  bool has_current() const;

  // Removes every row whose display name and login are both exactly "User",
  // or both exactly "Supervisor": the accounts every new store is made with,
  // whoever made it and whatever password they carry. Returns how many were
  // removed from the store.
  int remove_builtin_accounts();

 private:
  bool load(const QString& sql);

  store::Store* db_;
  quote::Notifier notify_;
};

}  // namespace users
