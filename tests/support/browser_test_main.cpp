// Test entry for tests that drive real Chromium (Qt WebEngine), offscreen.
#include <QApplication>
#include <gtest/gtest.h>

#include "support/browser_environment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  test_support::prepare_browser_environment();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
