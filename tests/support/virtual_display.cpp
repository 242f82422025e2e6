/*
 * Starts a private Xvfb server and, when asked, an openbox window manager on it, and answers
 * questions about its windows through xdotool and short-lived Xlib connections. The constructor
 * takes a display number derived from the process id, skips numbers that have a lock file, and
 * keeps the first server that proves it owns its lock; when none does, number_ stays 0 and error_
 * says why. Each Xlib query opens its own connection through XConnection, so a window or display
 * that has gone yields an empty result. The free functions read openbox frames and the /proc
 * process table.
 */
#include "support/virtual_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <map>

#include "support/event_loop_wait.h"
// Last: Xlib's macros would clash with the Qt headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test_support {

namespace {

// A window that went away meanwhile is an answer, not a reason to end the
// test process (Xlib's own handler would).
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// Opens the display for one Xlib request; closed when it goes.
class XConnection {
 public:
  // The name goes to Xlib as Latin-1; a failed open leaves display_ null, which every caller
  // checks through get() before its first request.
  explicit XConnection(const QString& name) : display_(XOpenDisplay(name.toLatin1().constData())) {
    // The handler is process-wide: an X error such as a vanished window then shows only as the
    // failing call's own return value.
    XSetErrorHandler(ignore_x_errors);
  }
  ~XConnection() {
    if (display_) XCloseDisplay(display_);
  }
  Display* get() const { return display_; }

 private:
  Display* display_;
};

}  // namespace

// Looks up each program on PATH; the result is empty when both are found, otherwise the missing
// names, for example "Xvfb, xdotool" when neither is.
QString VirtualDisplay::missing_tools() {
  QStringList missing;
  for (const char* tool : {"Xvfb", "xdotool"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
  return missing.join(QStringLiteral(", "));
}

VirtualDisplay::VirtualDisplay(int width, int height, int dpi) {
  // Without the tools no server is tried, number_ stays 0 and error() names them.
  if (const QString missing = missing_tools(); !missing.isEmpty()) {
    error_ = QStringLiteral("missing %1 (scripts/install_deps.sh installs it)").arg(missing);
    return;
  }
  // A number away from the usual ones, different for tests run side by side.
  const int first = 100 + static_cast<int>(QCoreApplication::applicationPid() % 800);
  // At most 100 consecutive numbers; the loop ends once start_server sets number_. For process id
  // 1234, first is 100 + 1234 % 800 = 534, so :534 to :633 are tried.
  for (int number = first; number < first + 100 && number_ == 0; ++number) {
    // A lock file means another server holds or held that number, so nothing is started for it.
    if (QFile::exists(lock_file(number))) continue;
    // server_ is reused for every attempt, so a failed one is stopped before the next number.
    if (!start_server(number, width, height, dpi)) stop_server();
  }
  // An error set earlier is kept; otherwise every number tried was taken or failed.
  if (number_ == 0 && error_.isEmpty()) error_ = QStringLiteral("Xvfb found no display of its own");
}

// Xvfb writes its process id into this file; start_server reads it back to prove ownership.
QString VirtualDisplay::lock_file(int number) { return QStringLiteral("/tmp/.X%1-lock").arg(number); }

// Another test may start a server on the same number at the same moment:
// the display is ours only once its lock names our Xvfb and a client can
// connect to it; the other Xvfb gives up on the lock and ends.
bool VirtualDisplay::start_server(int number, int width, int height, int dpi) {
  server_.setProgram(QStringLiteral("Xvfb"));
  // Screen 0 at the requested size with depth 24; -nolisten tcp keeps the server to local clients.
  QStringList arguments = {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"),
                           // No reset when the last client goes: a program connecting just
                           // then would be turned away.
                           QStringLiteral("-noreset")};
  // Only a positive dpi is passed, so 0 keeps Xvfb's own resolution.
  if (dpi > 0) arguments << QStringLiteral("-dpi") << QString::number(dpi);
  server_.setArguments(arguments);
  server_.start();
  if (!server_.waitForStarted(10000)) return false;
  // Both checks are needed: our process id in the lock rules out a rival Xvfb, and a successful
  // connection shows the server already accepts clients.
  auto ours = [&] {
    QFile lock(lock_file(number));
    return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == server_.processId() &&
           XConnection(QStringLiteral(":%1").arg(number)).get() != nullptr;
  };
  // Waits up to 30 seconds and ends early when the server exits, which is how a rival that lost
  // the lock shows up.
  const bool up = wait_until([&] { return server_.state() != QProcess::Running || ours(); }, 30000);
  // An exited server also satisfies the wait, so the running state is checked again before the
  // number is kept.
  if (!up || server_.state() != QProcess::Running) return false;
  // From here name() and every query refer to this display, and the constructor's loop stops.
  number_ = number;
  return true;
}

void VirtualDisplay::stop_server() {
  // Does nothing when the server never started or has ended, so the constructor and the destructor
  // may both call it.
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  // Terminate first, then kill after 5 seconds; the second wait reaps the process.
  if (!server_.waitForFinished(5000)) {
    server_.kill();
    server_.waitForFinished(5000);
  }
}

VirtualDisplay::~VirtualDisplay() {
  // The window manager is a client of the server, so it goes first, with the same
  // terminate-then-kill steps.
  if (window_manager_.state() != QProcess::NotRunning) {
    window_manager_.terminate();
    if (!window_manager_.waitForFinished(5000)) {
      window_manager_.kill();
      window_manager_.waitForFinished(5000);
    }
  }
  stop_server();
}

std::optional<QString> VirtualDisplay::xdotool(const QStringList& arguments) const {
  QProcess tool;
  // The caller's environment with DISPLAY pointed at this server, so xdotool acts on no other
  // display.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), name());
  tool.setProcessEnvironment(env);
  tool.start(QStringLiteral("xdotool"), arguments);
  // A timeout after 15 seconds, a crash or a nonzero exit all give nullopt.
  if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    return std::nullopt;
  return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

std::vector<unsigned long> VirtualDisplay::windows(const QString& name_pattern) const {
  std::vector<unsigned long> found;
  // xdotool prints one decimal window id per line; lines that do not parse are skipped.
  const std::optional<QString> out =
      xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name_pattern});
  if (!out) return found;
  for (const QString& line : out->split(u'\n', Qt::SkipEmptyParts)) {
    bool ok = false;
    const unsigned long id = line.trimmed().toULong(&ok);
    if (ok) found.push_back(id);
  }
  // Sizes are fetched once before sorting, so the comparator makes no X requests; the product is
  // taken in long long. A window gone meanwhile gets the default QSize, -1 by -1, so area 1, and
  // sorts behind any larger window.
  std::map<unsigned long, long long> area;
  for (unsigned long id : found) {
    const QSize size = window_size(id);
    area[id] = static_cast<long long>(size.width()) * size.height();
  }
  // Largest area first; std::sort is not stable, so windows of equal area come in no set order.
  std::sort(found.begin(), found.end(), [&](unsigned long a, unsigned long b) { return area[a] > area[b]; });
  return found;
}

QSize VirtualDisplay::window_size(unsigned long window) const {
  XConnection x(name());
  if (!x.get()) return {};
  XWindowAttributes attributes{};
  // A window that no longer exists makes the call fail, giving an empty size.
  if (!XGetWindowAttributes(x.get(), window, &attributes)) return {};
  return QSize(attributes.width, attributes.height);
}

bool VirtualDisplay::request_close(unsigned long window) const {
  XConnection x(name());
  if (!x.get()) return false;
  XEvent event{};
  // The WM_PROTOCOLS client message with WM_DELETE_WINDOW in its first item, the form ICCCM gives
  // a window manager's close request.
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // The result says only that the event was sent, not that the window closed.
  const bool sent = XSendEvent(x.get(), window, False, NoEventMask, &event) != 0;
  // Makes the request reach the server before the connection closes.
  XSync(x.get(), False);
  return sent;
}

QImage VirtualDisplay::grab() const {
  XConnection x(name());
  if (!x.get()) return {};
  const Window root = DefaultRootWindow(x.get());
  XWindowAttributes attributes{};
  // The root's attributes give the screen size to read in full.
  XGetWindowAttributes(x.get(), root, &attributes);
  XImage* image = XGetImage(x.get(), root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return {};
  QImage copy;
  // Only 32-bit pixels are converted; any other layout gives a null image.
  if (image->bits_per_pixel == 32) {
    copy = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height, image->bytes_per_line,
                  QImage::Format_RGB32)
               .copy();
  }
  // The pixels were copied above, so the QImage outlives the XImage freed here.
  XDestroyImage(image);
  return copy;
}

namespace {

// A property of `window` made of 32-bit items (CARDINAL or WINDOW), as Xlib
// hands them: in longs.
std::vector<long> long_property(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // Reads at most 64 items of any type; the length counts 32-bit units. A missing property, a
  // failed call or another format leaves the result empty.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands format-32 items as C longs, so on a 64-bit system each item takes 8 bytes and
    // must be read as long.
    const long* items = reinterpret_cast<const long*>(data);
    values.assign(items, items + count);
  }
  // Freed whether or not the items were used.
  if (data) XFree(data);
  return values;
}

}  // namespace

bool VirtualDisplay::start_window_manager(const QString& config_file) {
  // Needs a display; when the constructor failed this returns false and leaves error_ as it was.
  if (number_ == 0) return false;
  if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
    error_ = QStringLiteral("missing openbox (scripts/install_deps.sh installs it)");
    return false;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), name());
  window_manager_.setProcessEnvironment(env);
  // Openbox's errors reach the test's stderr; its output is discarded.
  window_manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  window_manager_.setStandardOutputFile(QProcess::nullDevice());
  QStringList arguments;
  // An empty path leaves openbox its installed configuration.
  if (!config_file.isEmpty()) arguments << QStringLiteral("--config-file") << config_file;
  window_manager_.start(QStringLiteral("openbox"), arguments);
  if (!window_manager_.waitForStarted(10000)) return false;
  // A manager that complies with the desktop's conventions names its check
  // window on the root once it manages windows.
  return wait_until(
             [&] {
               // An openbox that exited ends the wait early; the running check after wait_until
               // then gives false.
               if (window_manager_.state() != QProcess::Running) return true;
               XConnection x(name());
               // The manager counts as ready once the root carries _NET_SUPPORTING_WM_CHECK; each
               // poll opens a new connection.
               return x.get() &&
                      !long_property(x.get(), DefaultRootWindow(x.get()), "_NET_SUPPORTING_WM_CHECK").empty();
             },
             30000) &&
         window_manager_.state() == QProcess::Running;
}

QRect VirtualDisplay::client_geometry(unsigned long window) const {
  XConnection x(name());
  if (!x.get()) return {};
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x.get(), window, &attributes)) return {};
  int left = 0;
  int top = 0;
  Window child = None;
  // attributes.x and y are relative to the parent, which may be a frame; translating the window's
  // origin to the root gives its screen position.
  if (!XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &left, &top, &child)) return {};
  return QRect(left, top, attributes.width, attributes.height);
}

QRect VirtualDisplay::frame_geometry(unsigned long window) const {
  QRect frame = client_geometry(window);
  // An empty client area means the window is gone, so there is nothing to grow.
  if (frame.isEmpty()) return {};
  XConnection x(name());
  if (!x.get()) return {};
  // The extents are left, right, top, bottom: 1,1,20,4 turn a client at (100,120) sized 400x300
  // into a frame at (99,100) sized 402x324.
  const std::vector<long> extents = long_property(x.get(), window, "_NET_FRAME_EXTENTS");
  // Without four extents, as before the manager sets them, the client area is returned unchanged.
  if (extents.size() == 4)
    frame.adjust(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                 static_cast<int>(extents[3]));
  return frame;
}

QRect VirtualDisplay::work_area() const {
  XConnection x(name());
  if (!x.get()) return {};
  const Window root = DefaultRootWindow(x.get());
  // _NET_WORKAREA holds x, y, width, height for each desktop; only the first four values are used.
  const std::vector<long> area = long_property(x.get(), root, "_NET_WORKAREA");
  if (area.size() >= 4)
    return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                 static_cast<int>(area[3]));
  // Without a window manager the property is missing, and the whole root is the work area.
  XWindowAttributes attributes{};
  XGetWindowAttributes(x.get(), root, &attributes);
  return QRect(0, 0, attributes.width, attributes.height);
}

namespace {

// One mapped child; children counts the windows directly inside it, which framed_title uses to
// find the title bar.
struct ChildWindow {
  Window id;
  QRect geometry;  // in the parent's coordinates
  int children;
};

// The mapped children of `window`, bottom first.
std::vector<ChildWindow> mapped_children(Display* display, Window window) {
  std::vector<ChildWindow> out;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return out;
  // XQueryTree lists children bottom first, and this loop keeps that order.
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // Unmapped windows, and windows gone meanwhile, are skipped.
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Window r = None;
    Window p = None;
    Window* grandchildren = nullptr;
    unsigned int grandchild_count = 0;
    // The grandchildren are only counted, so their list is freed at once.
    if (XQueryTree(display, children[i], &r, &p, &grandchildren, &grandchild_count) && grandchildren)
      XFree(grandchildren);
    out.push_back({children[i], QRect(attributes.x, attributes.y, attributes.width, attributes.height),
                   static_cast<int>(grandchild_count)});
  }
  if (children) XFree(children);
  return out;
}

}  // namespace

std::optional<FramedTitle> framed_title(const QString& display, unsigned long window) {
  XConnection x(display);
  if (!x.get()) return std::nullopt;
  // No four frame extents means openbox has not framed the window yet.
  if (long_property(x.get(), window, "_NET_FRAME_EXTENTS").size() != 4) return std::nullopt;
  XWindowAttributes client{};
  if (!XGetWindowAttributes(x.get(), window, &client)) return std::nullopt;
  // The frame: the client's ancestor just below the root.
  Window frame = window;
  // Climbs parent links until the parent is the root; the last window below it is the frame.
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.get(), frame, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    frame = parent;
  }
  // A client whose parent is the root has no frame.
  if (frame == window) return std::nullopt;  // not framed (yet)
  // The title window holds the label and the buttons: of the frame's
  // children, the one with the most windows in it.
  const std::vector<ChildWindow> parts = mapped_children(x.get(), frame);
  // max_element keeps the first of equal counts, so the bottom-most child with the most windows
  // wins.
  const auto title = std::max_element(
      parts.begin(), parts.end(), [](const ChildWindow& a, const ChildWindow& b) { return a.children < b.children; });
  // A frame with no child that holds windows has no title bar to read.
  if (title == parts.end() || title->children == 0) return std::nullopt;
  // The label: the widest of what stands in the bar (the buttons, the icon
  // and the label are nearly the bar's height; the bevel strips along its
  // edges, as wide as the bar, a few pixels).
  std::vector<ChildWindow> items = mapped_children(x.get(), title->id);
  // Drops items at most half the bar's height: in a 20-pixel bar a 2-pixel bevel strip goes, an
  // 18-pixel button or label stays.
  std::erase_if(items, [&](const ChildWindow& item) { return item.geometry.height() * 2 <= title->geometry.height(); });
  const auto label = std::max_element(items.begin(), items.end(), [](const ChildWindow& a, const ChildWindow& b) {
    return a.geometry.width() < b.geometry.width();
  });
  if (label == items.end()) return std::nullopt;
  int left = 0;
  int top = 0;
  Window child = None;
  // The label's origin in root coordinates, with its own size, to match against a screen grab.
  if (!XTranslateCoordinates(x.get(), label->id, DefaultRootWindow(x.get()), 0, 0, &left, &top, &child))
    return std::nullopt;
  return FramedTitle{QRect(left, top, label->geometry.width(), label->geometry.height()),
                     QSize(client.width, client.height)};
}

std::vector<qint64> descendant_processes(qint64 pid) {
  std::map<qint64, std::vector<qint64>> children;
  // Each numeric entry is a process; those that vanish before their stat file opens are skipped.
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const qint64 child = entry.toLongLong(&ok);
    if (!ok) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromLatin1(stat.readAll());
    // "pid (name) state ppid ...": the name may hold spaces and brackets.
    const qsizetype close = text.lastIndexOf(u')');
    const QStringList fields = text.mid(close + 2).split(u' ');
    // Maps each parent id to its children across the whole process table.
    if (fields.size() > 1) children[fields.at(1).toLongLong()].push_back(child);
  }
  std::vector<qint64> found;
  std::vector<qint64> next = {pid};
  // A depth-first walk with an explicit stack; the result holds every descendant but not pid
  // itself.
  while (!next.empty()) {
    const qint64 parent = next.back();
    next.pop_back();
    for (qint64 child : children[parent]) {
      found.push_back(child);
      next.push_back(child);
    }
  }
  return found;
}

bool process_alive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  // A missing stat file means the process has ended and been reaped.
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromLatin1(stat.readAll());
  const qsizetype close = text.lastIndexOf(u')');
  // The state letter follows ") "; a zombie has exited but is not yet reaped, so it counts as
  // ended.
  return !text.mid(close + 2).startsWith(u'Z');  // a zombie has ended
}

}  // namespace test_support
