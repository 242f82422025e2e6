#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Qt picks the window system before the application object exists, and when
// the X display it picked cannot be reached it ends the process with an
// abort and a core dump, as if the program had crashed. A program started
// before its desktop's display takes clients (a session still starting, a
// display that has just gone) must instead end with a plain word of why;
// so the display is asked right before Qt connects, and a display that goes
// in the moment between the two still ends the program plainly (see
// PlatformStartGuard).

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

// The steps of the start before Qt connects to the display, in their order:
// first what must be set before the application object exists (`prepare`:
// the browser's process-wide settings), then, last of all, `check`, the
// display's: no step stands between the check and Qt's own connection. The
// message when the start cannot go on.
std::optional<QString> prepare_then_check_display(const std::function<void()>& prepare,
                                                  const std::function<std::optional<QString>()>& check);

// Held while the application object is made, which is where Qt connects to
// the display: a fatal message of Qt's meanwhile (the display went between
// the check and the connection, and no window system could be started) ends
// the process with exit status 1 and a word of why, as the check would have,
// instead of Qt's abort and its core dump. Every other message goes where it
// went before. One at a time.
class PlatformStartGuard {
 public:
  PlatformStartGuard(int argc, char** argv);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

 private:
  QtMessageHandler previous_;
};
