#pragma once
#include <functional>

#include "platform/ui/dialog_font.h"

class QWidget;

namespace services {

// How the dialogs of this layer take the desktop's font. The rule belongs to
// the shell, which hands it in; without it a dialog keeps its designed font.
struct DialogFonts {
  // Standardises the window's font and returns the scale factor.
  platform::DialogFontRule standardize;
  // Keeps a factor for the windows that follow it (the shared form scale).
  std::function<void(double)> share_scale;

  double apply(QWidget* window) const { return platform::standardize_dialog_font(standardize, window); }
};

}  // namespace services
