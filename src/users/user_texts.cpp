/*
 * Builds the Polish messages that quote a user's name or login, and turns stored group names into
 * the words the list shows.
 */
#include "users/user_texts.h"

namespace users {

QString login_used_text(const QString& login) {
  return QStringLiteral("Login \"") + login + QStringLiteral("\" jest już używany przez innego użytkownika!");
}

QString name_used_text(const QString& display_name) {
  return QStringLiteral("Nazwisko \"") + display_name + QStringLiteral("\" jest już używane przez innego użytkownika!");
}

QString delete_question(const QString& display_name, const QString& login) {
  return QStringLiteral("Na pewno usunąć użytkownika \"") + display_name + QStringLiteral(" (") + login +
         QStringLiteral(")\"?");
}

QString status_shown(const QString& ident) {
  if (ident == QLatin1String(kAdminGroup)) return QString::fromUtf8(kAdminShown);
  if (ident == QLatin1String(kUserGroup)) return QString::fromUtf8(kUserShown);
  // Any other ident, such as one from a user whose group the list query's outer join found no
  // match for, is shown unchanged.
  return ident;
}

}  // namespace users
