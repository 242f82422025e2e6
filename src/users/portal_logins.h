#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "data/memtable/memtable.h"

namespace store {
class Store;
}

namespace users {

// The portal-logins dialog without its window: one row per insurer of the
// insurer list with the agent's login and password to its portal, read from
// and written back to the logins store ("tu_log.db", table "Pass").
//
// Texts are kept whole: a login or password longer than the grid shows is
// written back exactly as stored. OK writes only the rows that are new or
// were changed, so opening the dialog and pressing OK leaves every stored
// password as it was.
class PortalLogins {
 public:
  static constexpr int kNameSize = 200;

  explicit PortalLogins(store::Store* db_login);

  // idtu, nazwa, user, pass, wait: what the grid shows and edits.
  MemTable tt;
  // True after OK stored everything.
  bool ok = false;

  // Fills `tt`: for every insurer of `ttu` with an id, in the table's order,
  // its name and, when the store has a login for it (the first one), the
  // login, password and wait value.
  void FormCreate(const MemTable& ttu);

  // OK: stores every row that is new (an insurer without a stored login gets
  // one, empty when nothing was typed) or whose login or password changed; an
  // existing record keeps its other values. All rows are written or none:
  // false when the store refused, with nothing changed.
  bool BitBtn1Click();

  // Rows whose login or password differ from what was read.
  int changed_rows() const;

 private:
  // A row's login and password as read (empty when none was stored).
  struct Stored {
    QString user;
    QString pass;
  };
  bool write_row(int row);

  store::Store* db_;
  std::vector<Stored> stored_;
};

}  // namespace users
