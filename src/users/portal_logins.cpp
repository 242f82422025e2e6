/*
 * Loads the agent's portal logins into an in-memory table, one row per insurer with an id, and
 * writes changes back inside one store transaction. FormCreate must run first. It fills tt and,
 * alongside it, stored_, which holds the login and password as read. Row r of tt and stored_[r]
 * therefore describe the same insurer. changed_rows and write_row compare against stored_, and a
 * successful save refreshes it.
 */
#include "users/portal_logins.h"

#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "portal/script/portal_login.h"

namespace users {

using memtable::Column;
using memtable::ColumnType;

PortalLogins::PortalLogins(store::Store* db_login) : db_(db_login) {}

void PortalLogins::FormCreate(const MemTable& ttu) {
  ok = false;
  stored_.clear();
  // Closing before redefining the columns lets FormCreate run again. ok and stored_ are reset with
  // it, so a second call starts clean.
  tt.close();
  tt.set_columns({{QStringLiteral("idtu"), ColumnType::Integer, 0},
                  {QStringLiteral("nazwa"), ColumnType::Text, kNameSize},
                  {QStringLiteral("user"), ColumnType::Memo, 0},
                  {QStringLiteral("pass"), ColumnType::Memo, 0},
                  {QStringLiteral("wait"), ColumnType::Integer, 0}});
  tt.open();
  // A closed insurer list leaves tt open with its columns but no rows.
  if (!ttu.is_open()) return;
  MemTable::ResetGuard batch(tt);
  for (int r = 0; r < ttu.row_count(); ++r) {
    // The stand-in rows of an empty catalogue have no id: no login can
    // belong to them.
    if (ttu.is_null(r, u"id")) continue;
    const qint64 idtu = ttu.integer(r, u"id");
    const int row = tt.append_row();
    tt.set_value(row, u"idtu", QVariant::fromValue(idtu));
    tt.set_value(row, u"nazwa", ttu.text(r, u"nazwa"));
    Stored stored;
    // Only the first stored record for the insurer is used. Rows without one leave user, pass and
    // wait unset.
    if (const std::optional<store::Record> rec = first_portal_login_record(db_, idtu)) {
      stored = {rec->text(u"User"), rec->text(u"Pass")};
      tt.set_value(row, u"user", stored.user);
      tt.set_value(row, u"pass", stored.pass);
      tt.set_value(row, u"wait", QVariant::fromValue(rec->integer(u"Wait")));
    }
    // An entry is pushed for every appended row, with or without a record, so stored_ stays
    // aligned by index with tt.
    stored_.push_back(stored);
  }
}

int PortalLogins::changed_rows() const {
  int changed = 0;
  // Both bounds are checked, so rows appended to tt after FormCreate are never counted.
  for (int r = 0; r < tt.row_count() && r < static_cast<int>(stored_.size()); ++r)
    if (tt.text(r, u"user") != stored_[r].user || tt.text(r, u"pass") != stored_[r].pass) ++changed;
  return changed;
}

bool PortalLogins::write_row(int row) {
  const Stored& before = stored_[static_cast<size_t>(row)];
  const QString user = tt.text(row, u"user");
  const QString pass = tt.text(row, u"pass");
  const qint64 idtu = tt.integer(row, u"idtu");
  // The record is read again at save time rather than kept from FormCreate, so an existing record
  // is updated instead of a second one added.
  std::optional<store::Record> rec = first_portal_login_record(db_, idtu);
  if (rec) {
    // An unchanged existing row skips the write. This is what leaves a stored password untouched
    // when OK is pressed without edits.
    if (user == before.user && pass == before.pass) return true;
    rec->set_text(u"User", user);
    rec->set_text(u"Pass", pass);
    return db_->update(*rec);
  }
  // With no record yet, one is created even when nothing was typed. After a successful OK, every
  // listed insurer therefore has a record.
  store::Record fresh(store::Pass());
  fresh.set_integer(u"idtu", idtu);
  fresh.set_text(u"User", user);
  fresh.set_text(u"Pass", pass);
  fresh.set_integer(u"Wait", tt.integer(row, u"wait"));  // none read: 0
  // Success here means add returned a positive value; zero or less fails the whole save.
  return db_->add(fresh) > 0;
}

bool PortalLogins::BitBtn1Click() {
  // BEGIN IMMEDIATE takes the write lock up front. A missing store or a refused lock fails before
  // any row is touched.
  if (!db_ || !db_->execute(QStringLiteral("BEGIN IMMEDIATE"))) return false;
  for (int r = 0; r < tt.row_count() && r < static_cast<int>(stored_.size()); ++r) {
    if (!write_row(r)) {
      // The first failing row rolls back every write made before it.
      db_->execute(QStringLiteral("ROLLBACK"));
      return false;
    }
  }
  if (!db_->execute(QStringLiteral("COMMIT"))) {
    db_->execute(QStringLiteral("ROLLBACK"));
    return false;
  }
  // stored_ is refreshed only after COMMIT, so after a failed save the comparison is still against
  // what the store holds.
  for (int r = 0; r < static_cast<int>(stored_.size()); ++r) stored_[r] = {tt.text(r, u"user"), tt.text(r, u"pass")};
  ok = true;
  return true;
}

}  // namespace users
