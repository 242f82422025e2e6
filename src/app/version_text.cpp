#include "app/version_text.h"

#include <QDate>

// Any fraction of the serial is dropped by the cast, so 2.75 counts as two days after the base
// date set here.
QString version_text(const QString& version, double release_date_serial) {
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(release_date_serial));
  return QStringLiteral("v. ") + version + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd"));
}
