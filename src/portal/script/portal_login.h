#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

#include "data/store/record.h"

namespace store {
class Store;
}

// The agent's login to one insurer's portal, as the scripts type it.
struct PortalLogin {
  QString user;
  QString password;  // never logged or shown
};

// The stored login record of insurer `idtu` (table "Pass"): the row with the
// lowest ID when several share the insurer; nullopt when there is none or the
// store is not open. The scripts and the logins dialog both go by it.
std::optional<store::Record> first_portal_login_record(store::Store* db_login, qint64 idtu);

// The login of insurer `idtu` from the logins store (table "Pass"): the row
// with the lowest ID when several share the insurer; empty texts when there is
// none or the store is not open.
PortalLogin read_portal_login(store::Store* db_login, qint64 idtu);
