// What the built program costs while nothing happens, measured as an agent
// leaves it: the program started from a prepared program folder (the demo
// catalogue on a portal server of its own, every insurer ticked) on a
// virtual display of its own, signed in by typing, the start date typed into
// the quote and the start button clicked; once the run has settled, every
// insurer tab open and nothing moving, the CPU of the program's process and
// of its browser processes is read from /proc over a stretch of time.
//
//   velmaro_program_idle_bench [--settle S] [--seconds S] [--program PATH]
//                              [--client-file FILE] [--shot PNG]
//
// --settle is how long the run is given to end before the measurement (60 s
// by default: the demo scripts end or give up well within it with the
// quote's other fields empty); --seconds is the length of the measurement
// (10 s; 0 measures nothing). The same is measured once before the start,
// with the main window alone. Figures are in % of one core.
// --client-file sends that client (the sibling program's 45 fields) to the
// program before the start, as the sibling program does unasked, so that
// the portals quote a real vehicle; --shot saves the insurer grid as the
// screen shows it once the run has settled, for comparing runs.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <optional>
#include <vector>

#include "data/store/auth.h"
#include "platform/decimal_digits.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "support/demo_folder.h"
#include "support/event_loop_wait.h"
#include "support/fixture_http_server.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/virtual_display_program.h"

namespace {

using test_support::VirtualDisplay;

const QString kPassword = QStringLiteral("admin");

struct Options {
  int settle_s = 60;
  int seconds = 10;
  QString program = QStringLiteral(VELMARO_PROGRAM_PATH);
  QString client_file;
  QString shot;
};

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QString value = QString::fromLocal8Bit(argv[i + 1]);
    if (arg == QLatin1String("--settle")) o.settle_s = platform::strict_int(value).value_or(o.settle_s), ++i;
    else if (arg == QLatin1String("--seconds")) o.seconds = platform::strict_int(value).value_or(o.seconds), ++i;
    else if (arg == QLatin1String("--program")) o.program = value, ++i;
    else if (arg == QLatin1String("--client-file")) o.client_file = value, ++i;
    else if (arg == QLatin1String("--shot")) o.shot = value, ++i;
  }
  return o;
}

// utime + stime of a process, in seconds; 0 when it is gone.
double process_cpu_s(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = file.readAll();
  // The command name may hold spaces: the fields count from after its ")".
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return 0;
  static const double ticks = 100.0;  // USER_HZ on Linux
  return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

struct Usage {
  double program_percent = 0;
  double browsers_percent = 0;
};

// The program's and its browser processes' CPU over `seconds`, in % of a core.
Usage measure(qint64 pid, int seconds) {
  if (seconds <= 0) return {};
  const std::vector<qint64> browsers = test_support::descendant_processes(pid);
  const double program_before = process_cpu_s(pid);
  std::vector<double> before;
  for (qint64 b : browsers) before.push_back(process_cpu_s(b));
  QElapsedTimer clock;
  clock.start();
  QThread::sleep(static_cast<unsigned long>(seconds));
  const double elapsed_s = clock.elapsed() / 1000.0;
  Usage u;
  u.program_percent = (process_cpu_s(pid) - program_before) * 100.0 / elapsed_s;
  for (size_t i = 0; i < browsers.size(); ++i) {
    const double now = process_cpu_s(browsers[i]);
    if (now > 0) u.browsers_percent += (now - before[i]) * 100.0 / elapsed_s;
  }
  return u;
}

int fail(const char* why, QProcess* program = nullptr) {
  std::fprintf(stderr, "program idle bench: %s\n", why);
  if (program && program->state() != QProcess::NotRunning) {
    std::fprintf(stderr, "%s\n", program->readAll().constData());
    program->kill();
    program->waitForFinished(10000);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const Options options = parse_options(argc, argv);
  if (const QString missing = VirtualDisplay::missing_tools(); !missing.isEmpty())
    return fail(qPrintable(QStringLiteral("missing: ") + missing));
  // A taller screen when the grid is to be pictured: all thirteen rows show.
  VirtualDisplay display = options.shot.isEmpty() ? VirtualDisplay() : VirtualDisplay(1600, 1500);
  if (!display.error().isEmpty()) return fail(qPrintable(display.error()));

  test_support::FixtureHttpServer server;
  server.serve_folder(test_support::demo_folder(QStringLiteral("portals")));
  QString error;
  auto entries = portal::read_catalogue(test_support::demo_folder(QStringLiteral("catalogue")),
                                        QString::fromStdString(server.origin()), &error);
  if (!entries) return fail(qPrintable(error));
  // Only the start date is typed: no insurer may refuse the start for a field.
  for (portal::CatalogueEntry& e : *entries) e.Wymagane.clear();

  test_support::TempFolder dir;
  const QString program_path = dir.file(QStringLiteral("velmaro"));
  if (!QFile::copy(options.program, program_path)) return fail("cannot copy the program");
  QFile::setPermissions(program_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  test_support::write_installation(dir.path(), store::password_hash(kPassword));
  if (!portal::write_catalogue(*entries, dir.file(QStringLiteral("serwery.db")), &error)) return fail(qPrintable(error));
  {
    platform::IniFile ini(portal::wait_ini_path(dir.path()));
    for (const portal::CatalogueEntry& e : *entries) {
      ini.write_bool(e.nazwa, QStringLiteral("Tak"), true);
      ini.write_string(QStringLiteral("Wait"), e.nazwa, QStringLiteral("0"));
    }
    if (!ini.save()) return fail("cannot write wait.ini");
  }

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display.name());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(dir.path());
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(program_path, {});
  if (!program.waitForStarted(10000)) return fail("the program does not start");

  std::vector<unsigned long> login;
  test_support::wait_until([&] { return !(login = display.windows("^Logowanie")).empty(); }, 60000);
  if (login.empty()) return fail("no login dialog", &program);
  const QString dialog = QString::number(login.front());
  if (!display.xdotool({"windowfocus", "--sync", dialog}) || !display.xdotool({"key", "Tab"}) ||
      !display.xdotool({"type", "--delay", "20", kPassword}) || !display.xdotool({"key", "Return"}))
    return fail("cannot type into the login dialog", &program);

  std::vector<unsigned long> windows;
  test_support::wait_until(
      [&] {
        windows = display.windows("^Velmaro$");
        return !windows.empty() && display.window_size(windows.front()).width() > 400;
      },
      60000);
  if (windows.empty()) return fail("no main window", &program);
  const qint64 pid = program.processId();

  test_support::wait_until([] { return false; }, 3000);
  const Usage alone = measure(pid, options.seconds);
  std::printf("main window alone, no tab:     program %6.1f %%   browser processes %6.1f %%\n",
              alone.program_percent, alone.browsers_percent);
  std::fflush(stdout);

  if (!options.client_file.isEmpty()) {
    QProcess sibling;
    sibling.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    const QString stand_in = QFileInfo(options.program).dir().filePath(QStringLiteral("velmaro_brisko_stand_in"));
    sibling.start(stand_in, {QStringLiteral("push"), QStringLiteral("--client-file"), options.client_file});
    if (!sibling.waitForFinished(30000) || sibling.exitCode() != 0) return fail("the client was not taken", &program);
    test_support::wait_until([] { return false; }, 1000);
  }

  // The start date, typed into its row of the quote grid, then the start button.
  const QString main_window = QString::number(windows.front());
  if (!options.shot.isEmpty()) {
    display.xdotool({"windowsize", "--sync", main_window, "1600", "1500"});
    test_support::wait_until([] { return false; }, 1500);
  }
  if (!display.xdotool({"windowfocus", "--sync", main_window})) return fail("cannot focus the window", &program);
  for (int i = 0; i < 6; ++i) display.xdotool({"key", "Return"});
  display.xdotool({"type", "--delay", "20", QDate::currentDate().addDays(30).toString(QStringLiteral("dd.MM.yyyy"))});
  display.xdotool({"key", "Return"});
  std::optional<QPoint> start;
  test_support::wait_until(
      [&] {
        start = test_support::side_panel_button(display.grab(), QRect(QPoint(0, 0), display.window_size(windows.front())), 0);
        return start.has_value();
      },
      30000);
  if (!start) return fail("no start button on the screen", &program);
  display.xdotool({"mousemove", "--sync", QString::number(start->x()), QString::number(start->y())});
  display.xdotool({"click", "1"});
  const int portals = static_cast<int>(entries->size());
  const bool opened = test_support::wait_until(
      [&] { return static_cast<int>(test_support::descendant_processes(pid).size()) > portals; }, 60000);
  if (!opened) return fail("the run did not start", &program);

  // While the run settles: when the insurer grid last changed on the screen
  // (its premiums and vehicles come in), counted from the start button.
  QElapsedTimer since_start;
  since_start.start();
  const QSize window_size = display.window_size(windows.front());
  const QRect grid(QPoint(start->x() + 28, 40), QPoint(window_size.width() - 1, window_size.height() - 1));
  QImage last_grid;
  qint64 last_change_ms = 0;
  while (since_start.elapsed() < options.settle_s * 1000LL) {
    test_support::wait_until([] { return false; }, 250);
    if (options.shot.isEmpty()) continue;
    const QImage now = display.grab().copy(grid);
    if (now != last_grid) {
      last_grid = now;
      last_change_ms = since_start.elapsed();
    }
  }
  if (!options.shot.isEmpty()) {
    if (!last_grid.save(options.shot)) return fail("cannot save the picture", &program);
    std::printf("insurer grid last changed %lld ms after the start\n", static_cast<long long>(last_change_ms));
  }
  const Usage after = measure(pid, options.seconds);
  std::printf("after the run, %2d tabs open:   program %6.1f %%   browser processes %6.1f %%\n", portals,
              after.program_percent, after.browsers_percent);
  std::fflush(stdout);

  windows = display.windows("^Velmaro$");
  if (!windows.empty()) display.request_close(windows.front());
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished(10000);
  }
  return 0;
}
