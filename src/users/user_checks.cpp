/*
 * Turns the users list into plain rows and checks a login and a display name against them for
 * duplicates, as the user dialog's OK button needs.
 */
#include "users/user_checks.h"

#include "data/memtable/memtable.h"
#include "data/text_routines.h"

namespace users {

std::vector<UserRow> user_rows(const MemTable& tuser) {
  std::vector<UserRow> rows;
  if (!tuser.is_open()) return rows;
  for (int r = 0; r < tuser.row_count(); ++r)
    rows.push_back(
        {tuser.integer(r, u"id"), tuser.text(r, u"displayname"), tuser.text(r, u"logonname"), tuser.text(r, u"ident")});
  return rows;
}

UniqueCheck check_unique_user(const std::vector<UserRow>& rows, qint64 own_id, const QString& login,
                              const QString& display_name) {
  // A blank login counts as used: "   " trims to nothing and returns kLoginUsed.
  if (trim_spaces(login).isEmpty()) return kLoginUsed;
  const QString login_lower = login.toLower();
  const QString name_lower = display_name.toLower();
  bool login_used = false;
  bool name_used = false;
  for (const UserRow& row : rows) {
    // A new user passes -1, so its own row is skipped only when editing; every other row is
    // scanned, so both flags are known before the answer.
    if (row.id == own_id) continue;
    login_used = login_used || row.logonname.toLower() == login_lower;
    name_used = name_used || row.displayname.toLower() == name_lower;
  }
  if (login_used) return kLoginUsed;
  return name_used ? kNameUsed : kUnique;
}

}  // namespace users
