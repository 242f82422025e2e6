#pragma once
#include <QImage>
#include <QProcess>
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
  VirtualDisplay(int width = 1280, int height = 900);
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

  // Programs the tests need here, missing ones named in `error()`.
  static QString missing_tools();

 private:
  static QString lock_file(int number);
  bool start_server(int number, int width, int height);
  void stop_server();

  QProcess server_;
  int number_ = 0;
  QString error_;
};

// The processes below `pid` (children, grandchildren...), read from /proc.
std::vector<qint64> descendant_processes(qint64 pid);
bool process_alive(qint64 pid);

}  // namespace test_support
