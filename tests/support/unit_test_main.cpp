// Test entry for headless tests: Qt runs offscreen, one QApplication for the binary.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // The windows of a test run take clients only from the run's own runtime
  // folder, never from a program on the desktop.
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
