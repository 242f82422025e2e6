/*
 * Implements the run window over widgets held by QPointer, so each call is skipped once its widget
 * is gone. Information boxes go straight to QMessageBox, while warnings go through the injected
 * callback.
 */
#include "app/quote_run_window.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include "data/date_serial.h"

QuoteRunWindow::QuoteRunWindow(QAbstractButton* start_button, QLineEdit* test_field, QWidget* dialog_parent,
                               Warning warning)
    : start_button_(start_button), test_field_(test_field), dialog_parent_(dialog_parent), warning_(std::move(warning)) {}

// Takes off an hourglass this window still holds, so destroying it mid-run does not leave the
// cursor busy.
QuoteRunWindow::~QuoteRunWindow() { set_wait_cursor(false); }

void QuoteRunWindow::set_start_enabled(bool enabled) {
  if (start_button_) start_button_->setEnabled(enabled);
}

void QuoteRunWindow::show_warning(const QString& text) {
  if (warning_) warning_(text);
}

void QuoteRunWindow::show_information(const QString& text) {
  QMessageBox::information(dialog_parent_.data(), QStringLiteral("Velmaro"), text);
}

void QuoteRunWindow::set_wait_cursor(bool on) {
  if (on) {
    // Another owner's override cursor is left alone: nothing is pushed and our_cursor_ stays
    // false, so the later release does nothing.
    if (our_cursor_ || QGuiApplication::overrideCursor() != nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    our_cursor_ = true;
  } else if (our_cursor_) {
    QGuiApplication::restoreOverrideCursor();
    our_cursor_ = false;
  }
}

void QuoteRunWindow::show_test_text(const QString& text) {
  if (test_field_) test_field_->setText(text);
}

double QuoteRunWindow::today() const { return to_serial(QDate::currentDate()); }
