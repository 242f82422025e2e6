#pragma once
#include <QString>
#include <vector>

#include "data/memtable/memtable_fwd.h"

namespace users {

// One row of the users list as the checks read it.
struct UserRow {
  qint64 id = 0;
  QString displayname;
  QString logonname;
  QString ident;  // the group name: "Admin" or "User"
};

// The rows of the users list `tuser`, in its order; none when it is closed.
std::vector<UserRow> user_rows(const MemTable& tuser);

enum UniqueCheck {
  kUnique = 0,
  kLoginUsed = 1,  // also a login that is blank once U+0020 is trimmed
  kNameUsed = 2,
};

// Whether `login` and `display_name` are free among `rows`, the edited user's
// own row (`own_id`) left out. Logins and names compare in full Unicode lower
// case. A used login is told before a used name, whichever rows they are in.
UniqueCheck check_unique_user(const std::vector<UserRow>& rows, qint64 own_id, const QString& login,
                              const QString& display_name);

}  // namespace users
