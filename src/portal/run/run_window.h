#pragma once
#include <QString>

namespace portal {

// What the quote run needs from the window it runs in: the start button, the
// message boxes, the busy cursor, the hidden developer field and today's date.
// The main window gives the real one; tests give a fake.
class RunWindow {
 public:
  virtual ~RunWindow() = default;

  // Enables or disables the start button `btn_go`.
  virtual void set_start_enabled(bool enabled) = 0;
  // A modal warning box with an OK button.
  virtual void show_warning(const QString& text) = 0;
  // A modal information box with an OK button.
  virtual void show_information(const QString& text) = 0;
  // The hourglass while a refresh waits for its answers.
  virtual void set_wait_cursor(bool on) = 0;
  // A page's developer probe ("test"): shown in the hidden developer field.
  virtual void show_test_text(const QString& text) = 0;
  // Today's date as a day serial (a whole number).
  virtual double today() const = 0;
};

}  // namespace portal
