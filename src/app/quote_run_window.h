#pragma once
#include <QPointer>
#include <functional>

#include "portal/run/run_window.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

// The quote run's window in the program: the main window's start button and
// hidden developer field, message boxes over the window (warnings through
// `warning`, the window's one way of warning, so tests see them), the
// application's busy cursor and the system clock.
class QuoteRunWindow : public portal::RunWindow {
 public:
  using Warning = std::function<void(const QString&)>;

  QuoteRunWindow(QAbstractButton* start_button, QLineEdit* test_field, QWidget* dialog_parent, Warning warning);
  ~QuoteRunWindow() override;

  void set_start_enabled(bool enabled) override;
  void show_warning(const QString& text) override;
  void show_information(const QString& text) override;
  // Qt's override cursor is a stack: the hourglass is pushed only when no
  // override cursor is set, and only ours is taken off again, so a double
  // click on refresh cannot leave the hourglass behind.
  void set_wait_cursor(bool on) override;
  void show_test_text(const QString& text) override;
  double today() const override;

 private:
  QPointer<QAbstractButton> start_button_;
  QPointer<QLineEdit> test_field_;
  QPointer<QWidget> dialog_parent_;
  Warning warning_;
  bool our_cursor_ = false;
};
