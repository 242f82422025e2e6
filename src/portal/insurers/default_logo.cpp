/*
 * Loads the default insurer logo's PNG bytes from the program's compiled-in resources; it gives an
 * empty array when the resource cannot be opened.
 */
#include "portal/insurers/default_logo.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this global helper.
static void init_insurer_logos() { Q_INIT_RESOURCE(insurer_logos); }

namespace portal {

QByteArray default_logo_png() {
  init_insurer_logos();
  QFile file(QStringLiteral(":/insurers/default_logo.png"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace portal
