#pragma once

class QWidget;

// A dialog is at least as wide as the window manager's title bar needs to
// show its whole title (platform/title_bar_width.h counts it). The title
// font is the window manager's, which the program cannot read: it is taken
// as the desktop's font (as the dialogs read it) made bold, at the
// resolution the dialog is drawn at.

// The width `window`'s title needs in a title bar; 0 without a title.
int title_width_needed(const QWidget* window);

// Widens `dialog` before it is shown to the width its title needs, as far
// as its screen's work area allows with the frame around it. Its minimum
// width is raised, not only its size, so that it keeps the width when its
// layout is worked out again: its layout gets a strut of that width (which
// is all a dialog needs whose layout sets its size, or a message box), a
// dialog of fixed size a wider fixed width, any other that minimum width.
void widen_to_title(QWidget* dialog);
