// The built program as a whole process, the way an agent uses it: started
// from a prepared program folder on a display of its own, signed in by
// typing, a quote run started with the start button, and the window closed
// by the close request a window manager sends. The process must end by
// itself with status 0, taking its browser processes with it: with no tab,
// after a run with tabs open, during a run and while a tab is still loading.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <mutex>
#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "data/store/auth.h"
#include "support/event_loop_wait.h"
#include "support/fixture_http_server.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/virtual_display_program.h"

namespace {

using test_support::VirtualDisplay;

const QString kPassword = QStringLiteral("admin");

// A portal page with a premium on it.
const char kPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Portal</title></head>
<body><input id="pole"><span id="oc">1 234,56 zł</span></body></html>)HTML";

enum class Moment { NoRun, AfterRun, DuringRun, WhileLoading };

struct CloseCase {
  const char* name;
  Moment moment;
  int insurers;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// Ends a program still running when a case fails half-way (only the process
// this test started).
struct ProgramProcess {
  QProcess process;
  ~ProgramProcess() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(10000);
  }
  QString output() { return QString::fromLocal8Bit(process.readAll()); }

  // Starts the program of folder `dir` on `display`, as a desktop would.
  bool start(const VirtualDisplay& display, const test_support::TempFolder& dir, const QString& program_path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program_path, {});
    return process.waitForStarted(10000);
  }
};

// The login dialog's window once it is on `display`; empty when it never
// comes. Kept once seen: the wait ends by searching again, and a search that
// misses the dialog for a moment under load must not undo a found one.
std::vector<unsigned long> wait_for_login_dialog(const VirtualDisplay& display) {
  std::vector<unsigned long> login;
  test_support::wait_until(
      [&] {
        if (login.empty()) login = display.windows("^Logowanie");
        return !login.empty();
      },
      60000);
  return login;
}

// The program folder as an installation has it: the program, its
// installation file, the supplied catalogue and "wait.ini" with the
// insurers of the case ticked.
QString prepare_program_folder(const test_support::TempFolder& dir, const std::vector<portal::CatalogueEntry>& entries) {
  const QString program = dir.file(QStringLiteral("velmaro"));
  if (!QFile::copy(QStringLiteral(VELMARO_PROGRAM_PATH), program)) return {};
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  test_support::write_installation(dir.path(), store::password_hash(kPassword));
  QString error;
  if (!portal::write_catalogue(entries, dir.file(QStringLiteral("serwery.db")), &error)) return {};
  platform::IniFile ini(portal::wait_ini_path(dir.path()));
  for (const portal::CatalogueEntry& e : entries) {
    ini.write_bool(e.nazwa, QStringLiteral("Tak"), true);
    ini.write_string(QStringLiteral("Wait"), e.nazwa, QStringLiteral("0"));
  }
  return ini.save() ? program : QString();
}

class ProgramClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ProgramClose, ClosingTheWindowEndsTheProcess) {
  const CloseCase& c = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();

  test_support::FixtureHttpServer server;
  server.route_html("/portal.html", kPortal);
  // What each tab's field held when its script ended: the keys typed right
  // after the focus moved, on a real display, in background tabs too.
  std::mutex typed_mutex;
  QStringList typed;
  server.route_handler("/koniec", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(typed_mutex);
      typed << QString::fromStdString(req.get_param_value("pole"));
    }
    res.set_content("ok", "text/plain");
  });
  // A portal that answers only when the test is over: its tab is still loading.
  std::atomic<bool> release{false};
  server.route_handler("/wolny.html", [&release](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 600 && !release; ++i) QThread::msleep(50);
    res.set_content(kPortal, "text/html; charset=utf-8");
  });
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = true; }
  } release_at_end{release};

  std::vector<portal::CatalogueEntry> entries;
  for (int k = 1; k <= c.insurers; ++k) {
    portal::CatalogueEntry e;
    e.nazwa = QStringLiteral("Towarzystwo %1").arg(k);
    e.Slownik_poj = QStringLiteral("osobowy#1#1");
    switch (c.moment) {
      case Moment::NoRun:
      case Moment::AfterRun:
        e.adres = server.url("/portal.html").toString();
        e.Sek = QStringLiteral(
            "objwait[#oc]\r\nfocus[#pole]\r\ntext[abc]\r\nskladka_oc[#oc]\r\n"
            "raw[fetch('/koniec?pole=' + encodeURIComponent(document.getElementById('pole').value))]");
        break;
      case Moment::DuringRun:
        e.adres = server.url("/portal.html").toString();
        e.Sek = QStringLiteral("objwait[#nigdy]\r\nclick[#oc]");
        break;
      case Moment::WhileLoading:
        e.adres = server.url("/wolny.html").toString();
        e.Sek = QStringLiteral("skladka_oc[#oc]");
        break;
    }
    entries.push_back(e);
  }
  test_support::TempFolder dir;
  const QString program_path = prepare_program_folder(dir, entries);
  ASSERT_FALSE(program_path.isEmpty());

  ProgramProcess program;
  ASSERT_TRUE(program.start(display, dir, program_path));

  // The login dialog: the login stays blank (the administrator), the
  // password is typed, Enter confirms.
  const std::vector<unsigned long> login = wait_for_login_dialog(display);
  ASSERT_FALSE(login.empty()) << program.output().toStdString();
  const QString dialog = QString::number(login.front());
  ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", dialog}));
  ASSERT_TRUE(display.xdotool({"key", "Tab"}));
  ASSERT_TRUE(display.xdotool({"type", "--delay", "20", kPassword}));
  ASSERT_TRUE(display.xdotool({"key", "Return"}));

  std::vector<unsigned long> windows;
  ASSERT_TRUE(test_support::wait_until(
      [&] {
        windows = display.windows("^Velmaro$");
        return !windows.empty() && display.window_size(windows.front()).width() > 400;
      },
      60000))
      << program.output().toStdString();
  const QString main = QString::number(windows.front());

  if (c.moment != Moment::NoRun) {
    // The start date of the quote, typed into its row of the quote grid
    // (the sixth field after the first), then the start button.
    ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", main}));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(display.xdotool({"key", "Return"}));
    const QString date = QDate::currentDate().addDays(30).toString(QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(display.xdotool({"type", "--delay", "20", date}));
    ASSERT_TRUE(display.xdotool({"key", "Return"}));
    // The window may still be painting its first picture.
    QImage screen;
    std::optional<QPoint> start;
    test_support::wait_until(
        [&] {
          screen = display.grab();
          start = test_support::side_panel_button(screen, QRect(QPoint(0, 0), display.window_size(windows.front())), 0);
          return start.has_value();
        },
        30000);
    if (!start) screen.save(dir.file("ekran.png"));
    ASSERT_TRUE(start) << "no start button on the screen; see " << dir.file("ekran.png").toStdString();
    ASSERT_TRUE(display.xdotool({"mousemove", "--sync", QString::number(start->x()), QString::number(start->y())}));
    ASSERT_TRUE(display.xdotool({"click", "1"}));

    const char* path = c.moment == Moment::WhileLoading ? "/wolny.html" : "/portal.html";
    const bool opened = test_support::wait_until([&] { return server.hits(path) >= c.insurers; }, 60000);
    if (!opened) display.grab().save(dir.file("ekran.png"));
    ASSERT_TRUE(opened) << "the run did not start; see " << dir.file("ekran.png").toStdString() << "\n"
                        << program.output().toStdString();
    if (c.moment == Moment::AfterRun) {
      ASSERT_TRUE(test_support::wait_until([&] { return server.hits("/koniec") >= c.insurers; }, 60000));
      std::lock_guard<std::mutex> lock(typed_mutex);
      EXPECT_EQ(typed, QStringList(c.insurers, QStringLiteral("abc")));
    }
  }

  const qint64 pid = program.process.processId();
  const std::vector<qint64> browsers = test_support::descendant_processes(pid);
  if (c.moment != Moment::NoRun) {
    EXPECT_FALSE(browsers.empty());
  }

  // The window is looked up again: Qt gives it a new native window when the
  // first browser joins it.
  windows = display.windows("^Velmaro$");
  ASSERT_FALSE(windows.empty());
  ASSERT_TRUE(display.request_close(windows.front())) << program.output().toStdString();
  const bool ended = test_support::wait_until([&] { return program.process.state() == QProcess::NotRunning; }, 30000);
  ASSERT_TRUE(ended) << "the program still runs after the window was closed\n" << program.output().toStdString();
  EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process.exitCode(), 0) << program.output().toStdString();
  // Its browser processes end with it.
  EXPECT_TRUE(test_support::wait_until(
      [&] { return std::none_of(browsers.begin(), browsers.end(), test_support::process_alive); }, 30000));
  // The close path ran: the ticks went to "wait.ini".
  EXPECT_EQ(platform::IniFile(portal::wait_ini_path(dir.path())).read_string(entries.front().nazwa, "Tak", ""), "1");
}

// The browser runtime starts behind the login dialog; an agent who then
// cancels the sign-in ends the program at once, with status 0, and its
// browser processes with it. The main window never appears.
TEST(ProgramSignIn, CancellingTheLoginDialogEndsTheProcess) {
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  portal::CatalogueEntry entry;
  entry.nazwa = QStringLiteral("Towarzystwo 1");
  entry.adres = QStringLiteral("http://127.0.0.1:9/portal.html");
  test_support::TempFolder dir;
  const QString program_path = prepare_program_folder(dir, {entry});
  ASSERT_FALSE(program_path.isEmpty());

  ProgramProcess program;
  ASSERT_TRUE(program.start(display, dir, program_path));

  const std::vector<unsigned long> login = wait_for_login_dialog(display);
  ASSERT_FALSE(login.empty()) << program.output().toStdString();
  // The runtime has started once its processes are there.
  const qint64 pid = program.process.processId();
  std::vector<qint64> browsers;
  ASSERT_TRUE(test_support::wait_until([&] { return !(browsers = test_support::descendant_processes(pid)).empty(); },
                                       60000));

  // Closing the dialog's window is its cancel.
  ASSERT_TRUE(display.request_close(login.front()));
  const bool ended = test_support::wait_until([&] { return program.process.state() == QProcess::NotRunning; }, 30000);
  ASSERT_TRUE(ended) << "the program still runs after the sign-in was cancelled\n" << program.output().toStdString();
  EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process.exitCode(), 0) << program.output().toStdString();
  EXPECT_TRUE(test_support::wait_until(
      [&] { return std::none_of(browsers.begin(), browsers.end(), test_support::process_alive); }, 30000));
  // The main window opens the options store when it is first shown: it never was.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("tu_opc.db"))));
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("tu_dane_u.db"))));
}

INSTANTIATE_TEST_SUITE_P(Moments, ProgramClose,
                         ::testing::Values(CloseCase{"NoTab", Moment::NoRun, 1},
                                           CloseCase{"AfterARunWithTabsOpen", Moment::AfterRun, 2},
                                           CloseCase{"DuringARun", Moment::DuringRun, 2},
                                           CloseCase{"WhileATabLoads", Moment::WhileLoading, 1}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
