/*
 * Builds the update settings from the installation's three stored values, each trimmed of
 * surrounding blanks, and leaves every timeout and the size bound at their declared defaults. It
 * also composes the warning shown when no installer could be fetched or started.
 */
#include "services/update_settings.h"

#include "platform/installation.h"

namespace services {

UpdateSettings UpdateSettings::from_installation(const platform::Installation& installation) {
  UpdateSettings settings;
  // Trimming keeps a stray blank or line break in the stored value out of the page addresses built
  // from the host.
  settings.site_host = installation.value(QString::fromLatin1(platform::kUpdateSiteHostKey)).trimmed();
  settings.public_key_base64 = installation.value(QString::fromLatin1(platform::kUpdatePublicKeyKey)).trimmed();
  settings.product_web_site = installation.value(QString::fromLatin1(platform::kProductWebSiteKey)).trimmed();
  return settings;
}

QString update_failed_text(const QString& product_web_site) {
  return QStringLiteral(
             "Wystąpił problem z pobraniem pliku aktualizacji programu! Spróbuj zaktualizować program samodzielnie "
             "pobierając aktualną wersję ze strony") +
         QStringLiteral(" (") + product_web_site + QStringLiteral(").");
}

}  // namespace services
