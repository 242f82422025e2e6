// The program's start-up, measured the way an agent meets it: the built
// program started from a prepared program folder (the demo catalogue, an
// installation file, stores made by an earlier run) on a virtual display of
// its own, the login dialog watched for on the display, the password typed
// and Enter pressed, the main window watched for, then closed as a window
// manager closes it. Per run it takes
//   - process start to the login dialog mapped and to it drawn (its pixels on
//     the screen are no longer what was under it),
//   - Enter to the main window mapped and drawn,
// and prints the median and the maximum over the runs. One run before them
// creates the stores (the first start of an installation) and is shown apart.
//
//   velmaro_startup_bench [--runs 5] [--think MS] [--program PATH]
//
// --think is how long the agent looks at the dialog before typing (1000 ms
// by default; 0 types at once, while the browser runtime may still be
// starting behind the dialog).
// The times are read from the X server's side: a window counts as shown when
// the server maps it, and as drawn when the screen under it shows the
// program's picture. Enter is counted from the moment the key is handed to
// xdotool, so the figure includes starting that tool (a few milliseconds).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "data/store/auth.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "support/demo_folder.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const QString kPassword = QStringLiteral("admin");
// Generous bounds for a program that hangs; never part of a figure.
constexpr int kWindowTimeoutMs = 60000;
constexpr int kExitTimeoutMs = 30000;

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// Top-level windows of one display as the X server maps them, and what the
// screen shows inside them.
class WindowWatch {
 public:
  explicit WindowWatch(const QString& display) : display_(XOpenDisplay(display.toLatin1().constData())) {
    if (!display_) return;
    XSetErrorHandler(ignore_x_errors);
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
    XSync(display_, False);
  }
  ~WindowWatch() {
    if (display_) XCloseDisplay(display_);
  }
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  bool ok() const { return display_ != nullptr; }

  // Waits for a window whose name starts with `prefix` (and is `exact` when
  // asked) to be mapped; the time is taken on `clock` as the event is read.
  std::optional<std::pair<Window, qint64>> wait_mapped(const QString& prefix, bool exact, const QElapsedTimer& clock) {
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < kWindowTimeoutMs) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != MapNotify) continue;
        const qint64 at = clock.nsecsElapsed();
        const QString name = window_name(event.xmap.window);
        if (exact ? name == prefix : name.startsWith(prefix)) return std::make_pair(event.xmap.window, at);
      }
      QThread::usleep(500);
    }
    return std::nullopt;
  }

  // Waits until the screen inside `window` shows a drawn picture: many
  // colours where the empty screen (or a window not yet drawn) shows one
  // or two.
  std::optional<qint64> wait_drawn(Window window, const QElapsedTimer& clock) {
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < kWindowTimeoutMs) {
      XWindowAttributes at{};
      if (XGetWindowAttributes(display_, window, &at) && at.map_state == IsViewable) {
        // A corner of the window is enough to see whether it has been drawn.
        const int w = std::min(at.width, 256);
        const int h = std::min(at.height, 256);
        if (XImage* image = XGetImage(display_, root_, at.x, at.y, w, h, AllPlanes, ZPixmap)) {
          const qint64 now = clock.nsecsElapsed();
          std::set<unsigned long> colours;
          for (int y = 0; y < h && colours.size() < kDrawnColours; y += 2)
            for (int x = 0; x < w && colours.size() < kDrawnColours; x += 2) colours.insert(XGetPixel(image, x, y));
          XDestroyImage(image);
          if (colours.size() >= kDrawnColours) return now;
        }
      }
      QThread::usleep(1000);
    }
    return std::nullopt;
  }

 private:
  static constexpr std::size_t kDrawnColours = 8;

  QString window_name(Window window) {
    for (Atom property : {net_wm_name_, static_cast<Atom>(XA_WM_NAME)}) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                             &after, &data) == Success &&
          data) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
        XFree(data);
        if (!name.isEmpty()) return name;
      }
    }
    return {};
  }

  Display* display_;
  Window root_ = 0;
  Atom net_wm_name_ = None;
};

// The times of one start, in milliseconds.
struct StartTimes {
  double dialog_mapped = 0;
  double dialog_drawn = 0;
  double window_mapped = 0;
  double window_drawn = 0;
};

// The program folder as an installation has it: the program, its
// installation file and the supplied (demo) catalogue.
QString prepare_program_folder(const test_support::TempFolder& dir, const QString& program, QString* error) {
  const QString copy = dir.file(QStringLiteral("velmaro"));
  if (!QFile::copy(program, copy)) {
    *error = QStringLiteral("cannot copy %1").arg(program);
    return {};
  }
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  test_support::write_installation(dir.path(), store::password_hash(kPassword));
  const std::optional<std::vector<portal::CatalogueEntry>> entries = portal::read_catalogue(
      test_support::demo_folder(QStringLiteral("catalogue")), QStringLiteral("http://127.0.0.1:8765/"), error);
  if (!entries || !portal::write_catalogue(*entries, dir.file(QStringLiteral("serwery.db")), error)) return {};
  return copy;
}

double ms(qint64 from_ns, qint64 to_ns) { return static_cast<double>(to_ns - from_ns) / 1e6; }

// One start of the program, signed in and closed; nullopt (with the reason
// on stderr) when a step did not happen.
std::optional<StartTimes> one_start(const test_support::VirtualDisplay& display, const QString& program,
                                    const QString& folder, int think_ms) {
  WindowWatch watch(display.name());
  if (!watch.ok()) {
    std::fprintf(stderr, "startup bench: cannot open display %s\n", qPrintable(display.name()));
    return std::nullopt;
  }
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display.name());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);

  auto fail = [&](const char* what) -> std::optional<StartTimes> {
    std::fprintf(stderr, "startup bench: %s\n%s\n", what, process.readAll().constData());
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(kExitTimeoutMs);
    }
    return std::nullopt;
  };

  QElapsedTimer clock;
  clock.start();
  process.start(program, {});
  if (!process.waitForStarted(kExitTimeoutMs)) return fail("the program did not start");

  StartTimes times;
  const auto dialog = watch.wait_mapped(QStringLiteral("Logowanie"), false, clock);
  if (!dialog) return fail("no login dialog");
  const std::optional<qint64> dialog_drawn = watch.wait_drawn(dialog->first, clock);
  if (!dialog_drawn) return fail("the login dialog was never drawn");
  times.dialog_mapped = ms(0, dialog->second);
  times.dialog_drawn = ms(0, *dialog_drawn);

  // The login stays blank (the administrator), the password is typed, Enter confirms.
  QThread::msleep(static_cast<unsigned long>(think_ms));
  const QString dialog_id = QString::number(dialog->first);
  if (!display.xdotool({"windowfocus", "--sync", dialog_id}) || !display.xdotool({"key", "Tab"}) ||
      !display.xdotool({"type", "--delay", "20", kPassword}))
    return fail("cannot type into the login dialog");
  const qint64 enter = clock.nsecsElapsed();
  if (!display.xdotool({"key", "Return"})) return fail("cannot press Enter");

  const auto window = watch.wait_mapped(QStringLiteral("Velmaro"), true, clock);
  if (!window) return fail("no main window after signing in");
  const std::optional<qint64> window_drawn = watch.wait_drawn(window->first, clock);
  if (!window_drawn) return fail("the main window was never drawn");
  times.window_mapped = ms(enter, window->second);
  times.window_drawn = ms(enter, *window_drawn);

  // Closed as a window manager closes it; the next start must find the stores free.
  const std::vector<unsigned long> open = display.windows(QStringLiteral("^Velmaro$"));
  if (open.empty() || !display.request_close(open.front())) return fail("cannot close the main window");
  if (!process.waitForFinished(kExitTimeoutMs)) return fail("the program did not end after its window closed");
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return fail("the program failed");
  return times;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double maximum(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

void print_row(const char* what, const std::vector<double>& values, double first) {
  std::printf("%-36s %9.0f %9.0f %11.0f\n", what, median(values), maximum(values), first);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 5;
  int think_ms = 1000;
  QString program = QStringLiteral(VELMARO_PROGRAM_PATH);
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--think")) think_ms = std::max(0, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--program")) program = args[i + 1];
  }

  test_support::VirtualDisplay display;
  if (!display.error().isEmpty()) {
    std::fprintf(stderr, "startup bench: %s\n", qPrintable(display.error()));
    return 1;
  }
  test_support::TempFolder dir;
  QString error;
  const QString copy = prepare_program_folder(dir, program, &error);
  if (copy.isEmpty()) {
    std::fprintf(stderr, "startup bench: %s\n", qPrintable(error));
    return 1;
  }

  // The first start creates the stores, as on a new installation.
  const std::optional<StartTimes> first = one_start(display, copy, dir.path(), think_ms);
  if (!first) return 1;
  std::vector<StartTimes> measured;
  for (int i = 0; i < runs; ++i) {
    const std::optional<StartTimes> times = one_start(display, copy, dir.path(), think_ms);
    if (!times) return 1;
    measured.push_back(*times);
  }

  auto column = [&](double StartTimes::*field) {
    std::vector<double> values;
    for (const StartTimes& t : measured) values.push_back(t.*field);
    return values;
  };
  std::printf("velmaro start-up, %d runs on a virtual display (stores made by a first run), typing after %d ms\n",
              runs, think_ms);
  std::printf("%-36s %9s %9s %11s\n", "", "median ms", "max ms", "first run ms");
  print_row("process start -> login dialog mapped", column(&StartTimes::dialog_mapped), first->dialog_mapped);
  print_row("process start -> login dialog drawn", column(&StartTimes::dialog_drawn), first->dialog_drawn);
  print_row("Enter -> main window mapped", column(&StartTimes::window_mapped), first->window_mapped);
  print_row("Enter -> main window drawn", column(&StartTimes::window_drawn), first->window_drawn);
  return 0;
}
