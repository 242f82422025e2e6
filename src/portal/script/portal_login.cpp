/*
 * Reads an insurer's portal login from the logins store: first_portal_login_record fetches the
 * insurer's lowest-ID row, and read_portal_login takes its User and Pass texts.
 */
#include "portal/script/portal_login.h"

#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store.h"

std::optional<store::Record> first_portal_login_record(store::Store* db_login, qint64 idtu) {
  if (!db_login) return std::nullopt;
  store::RecordCursor cursor =
      db_login->prepare(store::Pass(), QStringLiteral("idtu=? order by ID limit 1"), {QVariant::fromValue(idtu)});
  store::Record rec(store::Pass());
  // A failed query and an empty result both give nullopt.
  if (!cursor.ok() || !cursor.fill_one(rec)) return std::nullopt;
  return rec;
}

PortalLogin read_portal_login(store::Store* db_login, qint64 idtu) {
  const std::optional<store::Record> rec = first_portal_login_record(db_login, idtu);
  if (!rec) return {};
  return {rec->text(u"User"), rec->text(u"Pass")};
}
