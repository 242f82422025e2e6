#pragma once
#include <QApplication>
#include <QPalette>
#include <QString>
#include <QStyle>
#include <QToolTip>

namespace test_support {

// Puts the application's look back after a test that changes it (style,
// palettes and style sheet), so other tests in the same program see the
// default.
class ApplicationLookGuard {
 public:
  ApplicationLookGuard()
      : style_(QApplication::style()->name()),
        palette_(QApplication::palette()),
        tool_tip_palette_(QToolTip::palette()),
        sheet_(qApp->styleSheet()) {}
  ~ApplicationLookGuard() {
    qApp->setStyleSheet(sheet_);
    QApplication::setStyle(style_);
    QApplication::setPalette(palette_);
    QToolTip::setPalette(tool_tip_palette_);
  }
  ApplicationLookGuard(const ApplicationLookGuard&) = delete;
  ApplicationLookGuard& operator=(const ApplicationLookGuard&) = delete;

 private:
  QString style_;
  QPalette palette_, tool_tip_palette_;
  QString sheet_;
};

}  // namespace test_support
