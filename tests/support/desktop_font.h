#pragma once
#include <QString>

#include "app/font_standardisation.h"

namespace test_support {

// The desktop's font as the dialogs read it, fixed for one test, with the
// height adjustment the main window sets; both are put back afterwards.
class DesktopFont {
 public:
  DesktopFont(const QString& face, int height) : saved_adjustment_(font_height_adjustment()) {
    set_font_height_adjustment(3);
    set_system_font_reader([face, height] { return SystemDialogFont{face, height}; });
  }
  ~DesktopFont() {
    set_system_font_reader({});
    set_font_height_adjustment(saved_adjustment_);
  }
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

 private:
  int saved_adjustment_;
};

}  // namespace test_support
