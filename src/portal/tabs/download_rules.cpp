#include "portal/tabs/download_rules.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace portal {

QString proposed_download_name(const QString& suggested) {
  static const QRegularExpression qt_fallback(QStringLiteral("^qwe_download(\\(\\d+\\))?(\\.[^/]*)?$"));
  if (suggested.trimmed().isEmpty() || qt_fallback.match(suggested).hasMatch()) {
    return QStringLiteral("plik_do_pobrania");
  }
  return suggested;
}

QString download_caption(bool ended, qint64 received, qint64 total) {
  const QString idle = QStringLiteral("Velmaro");
  if (ended) return idle;
  if (total <= 0) {
    return QStringLiteral("Velmaro - pobieranie pliku, pobrano: ") + QString::number(received) +
           QStringLiteral(" bajtów");
  }
  const qint64 percent = received * 100 / total;
  if (percent >= 100) return idle;
  return QStringLiteral("Velmaro - pobieranie pliku: ") + QString::number(percent) + QStringLiteral("%");
}

QString overwrite_question(const QString& chosen_path) {
  return QStringLiteral("Plik o nazwie \"") + QFileInfo(chosen_path).fileName() +
         QStringLiteral("\" istnieje. Nadpisać?");
}

}  // namespace portal
