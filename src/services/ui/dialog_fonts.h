#pragma once
#include <functional>

class QWidget;

namespace services {

// How the dialogs of this layer take the desktop's font. The rule belongs to
// the shell, which hands it in; without it a dialog keeps its designed font.
struct DialogFonts {
  // Standardises the window's font and returns the scale factor.
  std::function<double(QWidget*)> standardize;
  // Keeps a factor for the windows that follow it (the shared form scale).
  std::function<void(double)> share_scale;

  double apply(QWidget* window) const { return standardize ? standardize(window) : 1.0; }
};

}  // namespace services
