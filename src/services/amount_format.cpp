#include "services/amount_format.h"

#include <QLocale>
#include <cmath>

namespace services {

QString format_amount_sections(double amount) {
  if (!std::isfinite(amount)) return QStringLiteral(" ");
  // The sections are chosen by the value as it is shown: -0.004 shows as zero.
  const double cents = std::round(std::abs(amount) * 100.0);
  if (cents == 0) return QStringLiteral(" ");
  // Digits come from the C notation, the separators from the Polish locale.
  // Every thousand is grouped, 1 234 included (Qt's Polish data groups only
  // from five digits on).
  static const QLocale polish(QLocale::Polish, QLocale::Poland);
  const QString plain = QString::number(cents / 100.0, 'f', 2);
  const qsizetype point = plain.indexOf(u'.');
  const QString whole = plain.left(point);
  QString grouped;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += polish.groupSeparator();
    grouped += whole[i];
  }
  const QString digits = grouped + polish.decimalPoint() + plain.mid(point + 1);
  return amount < 0 ? u'(' + digits + u')' : digits;
}

}  // namespace services
