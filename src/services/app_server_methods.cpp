/*
 * Builds query parameter lists for the application server's methods, in the order the server reads
 * them.
 */
#include "services/app_server_methods.h"

namespace services {

QueryParams fakt_params(const QString& customer_nr) {
  // "p" is always "M"; only the customer number varies.
  return {{QStringLiteral("nr"), customer_nr}, {QStringLiteral("p"), QStringLiteral("M")}};
}

QueryParams nip_params(const QString& customer_nr) { return {{QStringLiteral("nr"), customer_nr}}; }

QueryParams aztec_umowa_params(const QString& customer_nr, const QDate& day, const QString& email,
                               const QString& user) {
  return {{QStringLiteral("nr"), customer_nr},
          {QStringLiteral("data"), day.toString(QStringLiteral("yyyy-MM-dd"))},
          {QStringLiteral("email"), email},
          {QStringLiteral("user"), user}};
}

}  // namespace services
