#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "portal/run/browser_cookies.h"
#include "portal/run/run_window.h"

namespace test_support {

// The quote run's window without widgets: the start button's state, the
// boxes and the cursor are recorded; today is fixed by the test.
class FakeRunWindow : public portal::RunWindow {
 public:
  bool start_enabled = true;
  QStringList boxes;  // "warning: …" and "information: …", in order
  std::vector<bool> cursor;
  QString test_text;
  double day = 0;

  void set_start_enabled(bool enabled) override { start_enabled = enabled; }
  void show_warning(const QString& text) override { boxes << QStringLiteral("warning: ") + text; }
  void show_information(const QString& text) override { boxes << QStringLiteral("information: ") + text; }
  void set_wait_cursor(bool on) override { cursor.push_back(on); }
  void show_test_text(const QString& text) override { test_text = text; }
  double today() const override { return day; }
};

// Counts the cookie deletions.
class FakeBrowserCookies : public portal::BrowserCookies {
 public:
  int deleted = 0;
  void delete_all_cookies() override { ++deleted; }
};

}  // namespace test_support
