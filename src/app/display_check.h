#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Qt picks the window system before the application object exists, and when
// the X display it picked cannot be reached it ends the process with an
// abort and a core dump, as if the program had crashed. A program started
// before its desktop's display takes clients (a session still starting, a
// display that has just gone) must instead end with a plain word of why;
// so the display is asked first.

// Whether Qt will open an X display: the "-platform" argument, else
// QT_QPA_PLATFORM, names one window system that is "xcb" (options after a
// colon allowed), or neither is set and no Wayland desktop offers another.
bool opens_x_display(const QString& platform_argument, const QString& platform_variable,
                     const QString& wayland_display);

// The value of the "-platform" argument among the program's arguments,
// empty without one.
QString platform_argument(int argc, char** argv);

// Nothing when the X display `name` (DISPLAY's value) takes a connection,
// otherwise the message to print.
std::optional<QString> unreachable_x_display(const QByteArray& name);

// For the program's start: the message when Qt would open an X display that
// cannot be reached, nothing when the start can go on.
std::optional<QString> display_unreachable_at_start(int argc, char** argv);
