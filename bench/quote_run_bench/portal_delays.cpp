/*
 * Finds a portal's declared premium delay by scanning the HTML pages of the folder its address
 * points to, in name order, and returning the first captured delay; unreadable pages are skipped.
 */
#include "portal_delays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace quote_run_bench {

int declared_premium_delay_ms(const QString& portals_root, const QString& portal_address) {
  // The first "delay: <digits>" after the call opens its settings.
  static const QRegularExpression declared(QStringLiteral("Demo\\.calculate\\(\\{.*?\\bdelay:\\s*(\\d+)"),
                                           QRegularExpression::DotMatchesEverythingOption);
  const QString path = QUrl(portal_address).path();
  // The address path without its leading slash, less its last part, joined to portals_root:
  // "/a/b/index.html" gives portals_root/a/b.
  const QDir folder(QDir(portals_root).filePath(QFileInfo(path.mid(1)).path()));
  for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(page));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const auto m = declared.match(QString::fromUtf8(file.readAll()));
    if (m.hasMatch()) return m.captured(1).toInt();
  }
  return 0;
}

}  // namespace quote_run_bench
