#pragma once
#include <QFont>
#include <functional>

class QWidget;

namespace platform {

// The program's dialog font as the shell hands it to the dialogs of the
// layers below it: applied once when a dialog is created, it gives the dialog
// the desktop's font and scales the dialog's designed sizes in proportion,
// and returns that scale factor. An empty rule leaves the dialog in its
// designed font, at factor 1.
using DialogFontRule = std::function<double(QWidget* dialog)>;

inline double standardize_dialog_font(const DialogFontRule& rule, QWidget* dialog) {
  return rule ? rule(dialog) : 1.0;
}

// A length designed at factor 1 (a column width, a fixed size), at `factor`.
inline int scaled_length(int designed, double factor) { return qRound(designed * factor); }

// `font` made `points` points larger (smaller when negative). A font sized
// in pixels changes by what those points measure at `dpi` dots per inch (a
// point is 1/72 inch); never below 1.
QFont font_changed_by_points(QFont font, int points, double dpi);

// The font the program's windows are designed in, at 96 dots per inch:
// "Segoe UI", 11 pixels high. Where that face is not installed, the font
// machinery draws its substitute at the same height.
inline QFont designed_window_font() {
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(11);
  return font;
}

// Puts the designed font on `window` and on every control of it without a
// font of its own. Qt hands a window's font on to the controls it creates
// afterwards, but under the program's style sheet not to controls moved into
// a layout nor to the controls it has already: a dialog that is never
// standardised calls this once its controls exist.
void use_designed_font(QWidget* window);

}  // namespace platform
