// Builds the insurer catalogue "serwery.db" from its readable sources.
//   velmaro_build_catalogue <catalogue-dir> <out serwery.db> <portal-base-url>
// Every folder of <catalogue-dir> with a "definicja.ini" is one insurer; its
// address is taken relative to <portal-base-url>.
#include <QGuiApplication>
#include <cstdio>

#include "portal/insurers/insurer_list_catalogue.h"
#include "portal/insurers/ui/insurer_list_logo.h"

int main(int argc, char** argv) {
  // Logos drawn from a name need fonts, never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: velmaro_build_catalogue <catalogue-dir> <out serwery.db> <portal-base-url>\n");
    return 2;
  }
  QString error;
  auto entries = portal::read_catalogue(args.at(1), args.at(3), &error);
  if (!entries) {
    std::fprintf(stderr, "build catalogue: %s\n", qPrintable(error));
    return 1;
  }
  portal::draw_missing_logos(*entries);
  if (!portal::write_catalogue(*entries, args.at(2), &error)) {
    std::fprintf(stderr, "build catalogue: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("%s: %d insurers\n", qPrintable(args.at(2)), static_cast<int>(entries->size()));
  return 0;
}
