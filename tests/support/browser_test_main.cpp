// Test entry for tests that drive real Chromium (Qt WebEngine), offscreen.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/browser_environment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  test_support::prepare_browser_environment();
  // The windows of a test run take clients only from the run's own runtime
  // folder, never from a program on the desktop.
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
