/*
 * Builds the version label, turning the release day serial back into a date with from_serial.
 */
#include "data/version_text.h"

#include <QDate>

#include "data/date_serial.h"

QString version_text(const QString& version, double release_date_serial) {
  const QDate date = from_serial(release_date_serial);
  return QStringLiteral("v. ") + version + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd"));
}
