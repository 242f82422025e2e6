#pragma once
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/ui/dialog_font.h"

class QObject;
class QWidget;

// Dialogs follow the user's desktop font: at creation each window takes the
// face and size of the system font and grows its layout in proportion.
//
// Heights use one sign convention throughout: a negative height is a
// character height in pixels, a positive one a size in points. The system
// font is always turned into a negative pixel height before the adjustment is
// subtracted, so the adjustment makes text larger whatever unit the desktop
// reports its font in.

// ---- shared state -------------------------------------------------------

// Subtracted from the system font's height; 0 at start, the main window sets
// it to 3 before it standardises itself.
int font_height_adjustment();
void set_font_height_adjustment(int adjustment);

// The factor of the last standardisation a window chose to share (the
// invoice view multiplies its zoom by it); 1.0 until set.
double form_scale();
void set_form_scale(double factor);

// ---- pure rules -----------------------------------------------------------

// One font as the rules see it.
struct DialogFont {
  QString face;
  int height = 0;  // negative: pixels
  int points = 0;  // size in points
};

struct FontChange {
  bool change_face = false;
  bool change_height = false;
};

// The faces a dialog designed without an explicit face is drawn in.
const QStringList& classic_dialog_faces();

// Windows-style MulDiv: n * m / d rounded half away from zero; -1 when d is 0
// or the result does not fit 32 bits.
int mul_div(int n, int m, int d);

// A height in the sign convention as negative pixels at `dpi`; 0 stays 0.
int negative_pixel_height(int height, double dpi);
// Points of a negative pixel height at `dpi`, and the other way round.
int points_from_pixel_height(int height, double dpi);

// The height dialogs get: the system height as negative pixels, minus the adjustment.
int standard_font_height(int system_height, int adjustment, double dpi);

// new / old as a factor; 1.0 when old is 0 (nothing to scale from).
double scale_factor(int new_height, int old_height);

// Which parts of `font` the dialog font replaces. `face` is the system face,
// `old_size`/`old_face` the window's size and face, `height` the new height.
FontChange decide_dialog_font(const DialogFont& font, const QString& face, int old_size,
                              const QString& old_face, int height);

// `font` after the dialog font is applied to it (face cut to 31 characters).
DialogFont apply_dialog_font(const DialogFont& font, const QString& face, int old_size,
                             const QString& old_face, int height, double dpi);

// How a window is placed. One placed as designed (at a position of its own)
// keeps its centre when it is rescaled; the centred ones are centred by Qt
// when they are shown, after the rescale, so they stay centred on their
// owner or the screen; the window manager places the rest.
enum class WindowPlacement {
  Designed,
  Default,
  DefaultPosOnly,
  DefaultSizeOnly,
  ScreenCenter,
  DesktopCenter,
  MainFormCenter,
  OwnerFormCenter,
};
bool keeps_centre(WindowPlacement placement);

// How `window` is placed now: at a position of its own once it is shown or
// moved; a dialog not placed yet is centred on its owner (or the screen
// without one) when shown; any other window is left to the window manager.
WindowPlacement placement_of(const QWidget* window);

// The top-left after rescaling from `before` to `after`: the centre stays put
// (half the growth, truncated toward zero) for the placement that keeps it.
QPoint recentred_position(const QRect& before, const QRect& after, WindowPlacement placement);

// Keeps a window of `size` at `position` inside `work_area`: right edge, then
// bottom edge, then never left of / above the work area. Without a work area
// (no monitor) the position is only made non-negative.
QPoint clamped_position(QPoint position, QSize size, const std::optional<QRect>& work_area);

// The room a window's client area has on `work_area` when its frame (title
// bar and borders) takes `frame` around it.
QSize client_room(const QRect& work_area, const QMargins& frame);

// The frame the window system puts around `window`: the one it has once it
// is shown or its window system knows it; before that, the frame of another
// shown window of the program, or what borders usually take at the window's
// resolution around the title bar of the program's maximised window (or a
// usual title bar without one): under a window manager Qt learns a window's
// frame only once it is mapped.
QMargins expected_frame_margins(const QWidget* window);

// The debug line for a scrolling window, whose designed size the rescaling
// cannot vouch for. (Qt has no per-window scaling switch to warn about.)
QString autoscroll_form_warning(const QString& form_name);

// ---- widgets ----------------------------------------------------------------

struct SystemDialogFont {
  QString face;
  int height = 0;  // negative pixels
};

// The desktop's general font, its height as negative pixels.
SystemDialogFont ReadSystemDialogFont();

// Where StandardizeFormFont reads the desktop's font; empty (the default):
// ReadSystemDialogFont. Tests put a desktop font of their own here.
using SystemFontReader = std::function<SystemDialogFont()>;
void set_system_font_reader(SystemFontReader reader);
// The desktop's font as StandardizeFormFont reads it: from the reader set,
// or ReadSystemDialogFont.
SystemDialogFont desktop_font();

// Standardises `window` to the system font; returns the scale factor.
double StandardizeFormFont(QWidget* window);
// The same with an explicit face and height (sign convention above).
double StandardizeFormFont(QWidget* window, const QString& face, int height);
// The dialog font alone, for a window that sizes itself to what it shows
// and has no designed sizes to grow (Qt's message boxes): the desktop's face
// at its height less the adjustment, on the window and on every control
// that follows the window's font, as StandardizeFormFont gives them.
void give_dialog_font(QWidget* window);
// StandardizeFormFont(window) as the shell hands it to the dialogs of the
// layers below; the one rule every standardised dialog of the program gets.
platform::DialogFontRule dialog_font_rule();

// Scales the window's fonts, its size (never beyond its monitor's work area,
// frame included),
// its controls' designed size limits and its hand-placed geometry by m/d; a
// window placed as designed keeps its centre and stays on its monitor's work
// area (Qt centres the others when they are shown). Nothing happens when d is 0.
void RescaleDialog(QWidget* window, int m, int d);

// Keeps `window` within its monitor's work area with room for its frame:
// its size limits and size are bounded, and what scrolls in its layout gives
// up what the layout would need beyond it. The room, or nothing without a
// monitor.
std::optional<QSize> keep_within_work_area(QWidget* window);

// Applies the dialog font to `component` and the widgets it owns.
void ApplyDialogFontToTree(QWidget* component, const QString& face, int old_size,
                           const QString& old_face, int height);

// The component's "font" property, when it has one.
std::optional<QFont> FindFontProperty(const QObject* component);

// Applies the dialog font rules to one font; true when it changed.
bool ApplyDialogFont(QFont& font, const QString& face, int old_size, const QString& old_face,
                     int height, double dpi);

// The rules' view of a font: its height as it shows at `dpi`; its size in
// points as designed (a pixel-sized font counts at 96 dots per inch, where
// the windows are designed).
DialogFont dialog_font_of(const QFont& font, double dpi);
