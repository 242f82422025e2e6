/*
 * Creates the "instalacja.ini" that an installation reads, with fixed test values plus the
 * caller's admin password hash, and returns its path.
 */
#include <QFile>

#include "support/temp_folder.h"

namespace test_support {

QString write_installation(const QString& folder, const QString& admin_hash) {
  // Any existing file is overwritten; only the admin password hash comes from the caller, and the
  // rest is fixed test data.
  const QString path = folder + "/instalacja.ini";
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  const QString text = QStringLiteral(
                           "[Instalacja]\n"
                           "quote_store_key=Vk8d6219ryzaqm$%F\n"
                           "options_store_key=Vk8d6219ryzaqm$%O\n"
                           "logins_store_key=test-logins-key\n"
                           "admin_password_hash=%1\n"
                           "customer_number=12345\n"
                           "agency_line1=Agencja Testowa\n"
                           "agency_line2=ul. Próbna 1\n"
                           "agency_line3=00-001 Warszawa\n")
                           .arg(admin_hash);
  f.write(text.toUtf8());
  f.close();
  // After writing, read and write access is left to the owner alone, with group and other
  // permissions dropped.
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

}  // namespace test_support
