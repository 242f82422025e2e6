#pragma once
#include <QString>
#include <QtGlobal>

namespace store {
class Store;
}

// The agent's login to one insurer's portal, as the scripts type it.
struct PortalLogin {
  QString user;
  QString password;  // never logged or shown
};

// The login of insurer `idtu` from the logins store (table "Pass"): the row
// with the lowest ID when several share the insurer; empty texts when there is
// none or the store is not open.
PortalLogin read_portal_login(store::Store* db_login, qint64 idtu);
