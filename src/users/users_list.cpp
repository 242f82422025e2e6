/*
 * Keeps the users list's rows and current row in step with the store. Each load remembers the
 * current user's id, rereads the table and finds that id again. Opening also deletes the built-in
 * accounts. Deleting removes the row before the reload, so the next row stays current.
 */
#include "users/users_list.h"

#include "data/store/auth.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "users/prompts.h"
#include "users/user_texts.h"

namespace users {

const char* const UsersList::kListQuery =
    "select AuthUser.id, displayname, logonname, ident from AuthUser left outer join AuthGroup on "
    "(AuthUser.GroupRights=AuthGroup.id) order by displayname";
const char* const UsersList::kListQueryUnordered =
    "select AuthUser.id, displayname, logonname, ident from AuthUser left outer join AuthGroup on "
    "(AuthUser.GroupRights=AuthGroup.id)";

UsersList::UsersList(store::Store* db_dane, quote::Notifier notify) : db_(db_dane), notify_(std::move(notify)) {}

bool UsersList::has_current() const { return tuser.is_open() && current >= 0 && current < tuser.row_count(); }

qint64 UsersList::current_id() const { return has_current() ? tuser.integer(current, u"id") : -1; }

bool UsersList::load(const QString& sql) {
  // The id is taken before the table is closed and read again.
  const qint64 keep = current_id();
  tuser.close();
  quote::bind_to_kb({&store::AuthUser(), &store::AuthGroup()}, tuser, sql, db_, notify_);
  current = -1;
  if (!tuser.is_open()) return false;
  for (int r = 0; r < tuser.row_count() && keep >= 0; ++r)
    if (tuser.integer(r, u"id") == keep) current = r;
  // When the kept user is gone, or none was kept, the first row becomes current; an empty list
  // leaves -1.
  if (current < 0 && tuser.row_count() > 0) current = 0;
  return true;
}

int UsersList::remove_builtin_accounts() {
  if (!tuser.is_open() || !db_) return 0;
  int removed = 0;
  for (int r = 0; r < tuser.row_count(); ++r) {
    const QString name = tuser.text(r, u"displayname");
    const QString login = tuser.text(r, u"logonname");
    // The match is case-sensitive, and name and login must be equal, so a user named "User" whose
    // login is "user" stays.
    if (name != login || (name != QLatin1String("User") && name != QLatin1String("Supervisor"))) continue;
    // Rows are deleted from the store only; tuser still shows them until it is read again.
    if (db_->delete_record(store::AuthUser(), tuser.integer(r, u"id"))) ++removed;
  }
  return removed;
}

bool UsersList::FormCreate() {
  ok = false;
  current = -1;
  if (!zaladuj_dane()) return false;
  // When any account was removed, the list is reread unordered, and a failed reread fails the
  // opening; the first row is then current, whatever load kept.
  if (remove_builtin_accounts() > 0 && !load(QString::fromLatin1(kListQueryUnordered))) return false;
  current = tuser.row_count() > 0 ? 0 : -1;
  return true;
}

void UsersList::sb_scan_delClick(Prompts& prompts) {
  if (!has_current()) return;
  const int row = current;
  // An administrator may be deleted only when some other row also has the Admin group.
  if (tuser.text(row, u"ident") == QLatin1String(kAdminGroup)) {
    bool other_admin = false;
    for (int r = 0; r < tuser.row_count(); ++r)
      other_admin = other_admin || (r != row && tuser.text(r, u"ident") == QLatin1String(kAdminGroup));
    if (!other_admin) {
      prompts.warning(QString::fromUtf8(kLastAdminDeleteText));
      return;
    }
  }
  if (!prompts.ask(delete_question(tuser.text(row, u"displayname"), tuser.text(row, u"logonname")))) return;
  if (!db_ || !db_->delete_record(store::AuthUser(), tuser.integer(row, u"id"))) {
    prompts.warning(QString::fromUtf8(kDeleteFailedText));
    // A refused delete reloads, so the list shows what the store holds; `ok` stays as it was.
    zaladuj_dane();
    return;
  }
  // The row after the deleted one becomes current, as it is in the list.
  tuser.remove_row(row);
  // With four rows and row 3 deleted, current becomes min(3, 2) = 2, and the reload keeps that row
  // by its id.
  current = tuser.row_count() == 0 ? -1 : std::min(row, tuser.row_count() - 1);
  zaladuj_dane();
  ok = true;
}

bool UsersList::user_dialog_closed(bool dialog_ok) {
  if (dialog_ok) ok = true;
  return zaladuj_dane();
}

}  // namespace users
