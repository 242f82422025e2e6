#include "support/browser_environment.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace test_support {

void prepare_browser_environment() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (::geteuid() == 0) {
    std::fprintf(stderr, "browser tests: running as root, Chromium's sandbox is switched off\n");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  flags += " --disable-gpu --disable-background-networking --disable-component-update --no-first-run";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace test_support
