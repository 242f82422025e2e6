#pragma once
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace test_support {

// A virtual X display of the test's own (Xvfb), for tests that run the built
// program as a whole process, and the ways a person acts on it: keys and
// clicks through xdotool, the close request a window manager sends, and the
// screen's pixels. Only the processes started here are ever stopped here.
class VirtualDisplay {
 public:
  // `dpi`: the resolution the display reports to its clients (the window
  // manager's fonts follow it); 0 leaves Xvfb's own.
  VirtualDisplay(int width = 1280, int height = 900, int dpi = 0);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty when the display runs; otherwise why it does not.
  const QString& error() const { return error_; }
  // ":<number>", for DISPLAY.
  QString name() const { return QStringLiteral(":%1").arg(number_); }

  // Runs xdotool on this display; its output, or nullopt when it failed.
  std::optional<QString> xdotool(const QStringList& arguments) const;
  // The visible windows whose name matches `name_pattern` (a regular
  // expression, as xdotool takes it), largest first.
  std::vector<unsigned long> windows(const QString& name_pattern) const;
  // The size of a window, or an empty size when it is gone.
  QSize window_size(unsigned long window) const;
  // Sends the close request (WM_DELETE_WINDOW) the way a window manager does
  // when the agent closes a window.
  bool request_close(unsigned long window) const;
  // What the screen shows now.
  QImage grab() const;

  // Starts a window manager (openbox) on the display, as an agent's desktop
  // has one, and waits until it manages windows; false when it does not.
  // `config_file`: an openbox configuration of the test's own instead of
  // the installed one.
  bool start_window_manager(const QString& config_file = {});
  // The window's frame as the window manager drew it: its client area on
  // the screen grown by the frame extents the manager gives it. Empty when
  // the window is gone.
  QRect frame_geometry(unsigned long window) const;
  // The window's client area on the screen (inside its frame). Empty when
  // the window is gone.
  QRect client_geometry(unsigned long window) const;
  // The work area the window manager gives windows, the whole screen
  // without one.
  QRect work_area() const;

  // Programs the tests need here, missing ones named in `error()`.
  static QString missing_tools();

 private:
  static QString lock_file(int number);
  bool start_server(int number, int width, int height, int dpi);
  void stop_server();

  QProcess server_;
  QProcess window_manager_;
  int number_ = 0;
  QString error_;
};

// `window`'s title bar as openbox frames it on `display` (":<number>"):
// the part that shows the title (the widest window standing in the frame's
// title bar, in root coordinates; a title wider than it is cut) and the size
// of the window it frames. Nothing before the window manager has framed the
// window and told it its frame extents.
struct FramedTitle {
  QRect label;
  QSize client;
  bool operator==(const FramedTitle&) const = default;
};
std::optional<FramedTitle> framed_title(const QString& display, unsigned long window);

// The processes below `pid` (children, grandchildren...), read from /proc.
std::vector<qint64> descendant_processes(qint64 pid);
bool process_alive(qint64 pid);

}  // namespace test_support
