// The built program as a whole process on a display of its own, against
// servers it did not call on the agent's behalf: an update site that takes
// the connection and never answers, a scanner service that never answers or
// floods every reply with a mebibyte of separators, and an application
// server that never answers while a scanner acceptance waits to be re-sent,
// an update site that sends a signed installer of 1 GiB, and one whose
// change list nests its markup thousands deep. The window must stay alive
// throughout: a window manager's ping, sent every 20 ms from
// outside, is answered within 100 ms (a window that waits for such a server
// stays silent for seconds). Closing the window then ends the process at
// once, abandoning what is still on its way. And a program killed in the
// middle of a download leaves no part of an installer under its name.
#include <gtest/gtest.h>
#include <httplib.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/installation.h"
#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/fixture_http_server.h"
#include "support/temp_folder.h"
#include "support/test_certificates.h"
#include "support/virtual_display.h"
#include "support/virtual_display_program.h"

namespace {

using test_support::VirtualDisplay;

const QString kPassword = QStringLiteral("admin");
const QString kDevice = QStringLiteral("AB12CD34EF");
// The longest the interface thread may stay silent.
constexpr qint64 kLongestGapMs = 100;

// Holds a server's handlers until the test is over, so that they never
// answer while it runs and the server can still stop at its end.
struct Silence {
  std::atomic<bool> released{false};
  ~Silence() { released = true; }
  void hold() const {
    for (int i = 0; i < 1200 && !released; ++i) QThread::msleep(50);
  }
};

QString key_name(const char* name) { return QString::fromLatin1(name); }

void report(const char* what, const test_support::PingGaps& gaps) {
  std::printf("[ figures  ] %s: longest gap %lld ms over %d answered pings%s\n", what,
              static_cast<long long>(gaps.longest_ms), gaps.answered, gaps.gave_up ? " (a ping went unanswered)" : "");
  std::fflush(stdout);
}

// The built program in its own folder, its installation naming the update
// site and its key, started on the display and signed in: its main window,
// or nothing.
std::optional<unsigned long> start_signed_in(const VirtualDisplay& display, const test_support::TempFolder& dir,
                                             const QString& update_site, const test_support::Ed25519TestKey& key,
                                             test_support::ProgramOnDisplay& program) {
  const QString program_path = test_support::prepare_program_folder_with_update_site(
      dir, QStringLiteral(VELMARO_PROGRAM_PATH), kPassword, update_site, key.public_key_base64());
  if (program_path.isEmpty() || !program.start(display, dir.path(), program_path)) return std::nullopt;
  return program.sign_in(display, kPassword);
}

// The agent reads the update notice and presses Enter.
bool press_ok_on_notice(const VirtualDisplay& display) {
  std::vector<unsigned long> notice;
  return test_support::wait_until([&] { return !(notice = display.windows(QStringLiteral("^Aktualizacja$"))).empty(); },
                                  30000) &&
         display.xdotool({"windowfocus", "--sync", QString::number(notice.front())}) &&
         display.xdotool({"key", "Return"});
}

}  // namespace

namespace {

// Where the update site falls silent: at once, on the change list of a newer
// version, or in the middle of the installer's download.
enum class Stage { VersionPage, ChangeList, Download };

struct UpdateCase {
  const char* name;
  Stage stage;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class SilentUpdateSite : public ::testing::TestWithParam<UpdateCase> {};

}  // namespace

TEST_P(SilentUpdateSite, DoesNotHoldTheWindow) {
  const UpdateCase& c = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  test_support::FixtureHttpServer site;
  Silence silence;
  const std::string installer = site.url(test_support::FakeUpdateSite::kInstallerPath).toString().toStdString();
  site.route_handler("/news_velmaro.php", [&, installer](const httplib::Request&, httplib::Response& res) {
    if (c.stage == Stage::VersionPage) silence.hold();
    res.set_content("9.0.0.0|" + installer, "text/plain");
  });
  site.route_handler("/news_velmaro_opis.php", [&](const httplib::Request&, httplib::Response& res) {
    if (c.stage == Stage::ChangeList) silence.hold();
    res.set_content("<p>Zmiany</p>", "text/html");
  });
  // A quarter of a declared length, then nothing more.
  site.route_handler(test_support::FakeUpdateSite::kInstallerPath, [&](const httplib::Request&,
                                                                       httplib::Response& res) {
    res.set_content_provider(1000000, "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset >= 250000) {
        silence.hold();
        return false;
      }
      const std::string quarter(250000, 'x');
      sink.write(quarter.data(), quarter.size());
      return true;
    });
  });
  test_support::Ed25519TestKey key;

  test_support::TempFolder dir;
  test_support::ProgramOnDisplay program;
  const std::optional<unsigned long> main = start_signed_in(display, dir, site.host_and_port(), key, program);
  ASSERT_TRUE(main) << program.output().toStdString();

  // The check asks right after the first showing; from the silent step on,
  // the window is measured.
  unsigned long measured = *main;
  const char* silent_path = c.stage == Stage::VersionPage  ? "/news_velmaro.php"
                            : c.stage == Stage::ChangeList ? "/news_velmaro_opis.php"
                                                           : test_support::FakeUpdateSite::kInstallerPath;
  if (c.stage == Stage::Download) {
    // The agent reads the notice and presses Enter; the download dialog comes.
    ASSERT_TRUE(press_ok_on_notice(display)) << program.output().toStdString();
    std::vector<unsigned long> download;
    ASSERT_TRUE(test_support::wait_until(
        [&] { return !(download = display.windows(QStringLiteral("^Pobieranie aktualizacji$"))).empty(); }, 30000));
    measured = download.front();
  }
  ASSERT_TRUE(test_support::wait_until([&] { return site.hits(silent_path) == 1; }, 30000))
      << program.output().toStdString();
  const test_support::PingGaps gaps = test_support::measure_ping_gaps(display, measured, 3000);
  const std::string what = std::string("update site silent on ") + c.name;
  report(what.c_str(), gaps);
  EXPECT_FALSE(gaps.gave_up);
  EXPECT_LT(gaps.longest_ms, kLongestGapMs);
  EXPECT_GT(gaps.answered, 20);
  // Nothing was shown over a page that never came.
  if (c.stage != Stage::Download) {
    EXPECT_TRUE(display.windows(QStringLiteral("^Aktualizacja$")).empty());
  }

  // The agent leaves a download that does not come: the dialog's close box
  // stops it, the warning follows, and the program goes on.
  if (c.stage == Stage::Download) {
    ASSERT_TRUE(display.request_close(measured));
    ASSERT_TRUE(test_support::wait_until(
        [&] { return display.windows(QStringLiteral("^Pobieranie aktualizacji$")).empty(); }, 10000))
        << "the download dialog cannot be left";
    std::vector<unsigned long> warning;
    ASSERT_TRUE(test_support::wait_until(
        [&] {
          warning = display.windows(QStringLiteral("^Velmaro$"));
          std::erase(warning, *main);
          return !warning.empty();
        },
        10000))
        << "no warning after the download was left";
    ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", QString::number(warning.front())}));
    ASSERT_TRUE(display.xdotool({"key", "Return"}));
    ASSERT_TRUE(
        test_support::wait_until([&] { return display.windows(QStringLiteral("^Velmaro$")).size() == 1; }, 10000));
    EXPECT_FALSE(QFile::exists(dir.file("setup_akt.exe")));
  }
  // Closing the window abandons the check.
  ASSERT_TRUE(display.request_close(*main));
  ASSERT_TRUE(program.ended(30000)) << "the program still runs after the window was closed";
  EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process().exitCode(), 0) << program.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stages, SilentUpdateSite,
                         ::testing::Values(UpdateCase{"VersionPage", Stage::VersionPage},
                                           UpdateCase{"ChangeList", Stage::ChangeList},
                                           UpdateCase{"Download", Stage::Download}),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

namespace {

std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A change list whose markup nests as deep as it goes: tables inside tables
// (each level doubles the cost of Qt's own layout; 4,369 levels overflowed
// its stack), or lists up to the page's bound of a mebibyte.
struct ChangeListCase {
  const char* name;
  std::string page;
};

void PrintTo(const ChangeListCase& c, std::ostream* os) { *os << c.name; }

std::string nested_tables(size_t depth) {
  return repeated("<table><tr><td>", depth) + "Zmiany" + repeated("</td></tr></table>", depth);
}

std::string lists_up_to_a_mebibyte() {
  const std::string level = "<ul><li>Zmiana";
  return repeated(level, 1024 * 1024 / level.size());
}

class HostileChangeList : public ::testing::TestWithParam<ChangeListCase> {};

}  // namespace

// The update site offers a newer version with such a change list: the
// notice is on the screen within a second of the page's answer, the window
// answers every ping meanwhile, and the program goes on to its end.
TEST_P(HostileChangeList, IsShownWithinASecondWithoutHoldingTheWindow) {
  const ChangeListCase& c = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  // The page is held until the window has settled after its start and is
  // being pinged, and notes when it answered; what its handler reads
  // outlives the site, which the silence outlives not.
  QElapsedTimer clock;
  clock.start();
  std::atomic<bool> pinging{false};
  std::atomic<qint64> answered_at{-1};
  test_support::FakeUpdateSite site;
  Silence silence;
  test_support::Ed25519TestKey key;
  site.offer("9.0.0.0");
  site.server().route_handler("/news_velmaro_opis.php", [&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 1200 && !pinging && !silence.released; ++i) QThread::msleep(50);
    res.set_content(c.page, "text/html");
    answered_at = clock.elapsed();
  });

  test_support::TempFolder dir;
  test_support::ProgramOnDisplay program;
  const std::optional<unsigned long> main = start_signed_in(display, dir, site.host(), key, program);
  ASSERT_TRUE(main) << program.output().toStdString();

  // The window's own start is over when it answers every ping of a short
  // stretch in time; the change list is asked for meanwhile.
  ASSERT_TRUE(test_support::wait_until([&] { return site.hits("/news_velmaro_opis.php") == 1; }, 30000))
      << program.output().toStdString();
  bool settled = false;
  for (int i = 0; i < 40 && !settled; ++i) {
    const test_support::PingGaps quiet = test_support::measure_ping_gaps(display, *main, 500);
    settled = !quiet.gave_up && quiet.longest_ms < kLongestGapMs;
  }
  ASSERT_TRUE(settled) << "the window never settled after its start";

  test_support::PingGaps gaps;
  std::thread pinger([&] {
    pinging = true;
    gaps = test_support::measure_ping_gaps(display, *main, 4000);
  });
  std::vector<unsigned long> notice;
  const bool shown = test_support::wait_until(
      [&] { return !(notice = display.windows(QStringLiteral("^Aktualizacja$"))).empty(); }, 30000);
  const qint64 shown_at = clock.elapsed();
  pinger.join();
  const bool running = program.process().state() == QProcess::Running;
  const std::string what = std::string("change list of ") + c.name;
  report(what.c_str(), gaps);
  if (shown) {
    std::printf("[ figures  ] %s: notice on the screen %lld ms after the page's answer\n", what.c_str(),
                static_cast<long long>(shown_at - answered_at));
  } else {
    std::printf("[ figures  ] %s: no notice %lld ms after the page's answer%s\n", what.c_str(),
                static_cast<long long>(shown_at - answered_at), running ? "" : ", the program ended");
  }
  std::fflush(stdout);
  ASSERT_GE(answered_at, 0) << "the change list was never asked for";
  EXPECT_TRUE(running) << program.output().toStdString();
  ASSERT_TRUE(shown) << "no notice";
  EXPECT_LT(shown_at - answered_at, 1000);
  EXPECT_FALSE(gaps.gave_up);
  EXPECT_LT(gaps.longest_ms, kLongestGapMs);
  EXPECT_GT(gaps.answered, 20);

  // The agent presses OK; the download has nothing to fetch, the warning
  // follows, and the program ends when its window is closed.
  ASSERT_TRUE(press_ok_on_notice(display)) << program.output().toStdString();
  std::vector<unsigned long> warning;
  ASSERT_TRUE(test_support::wait_until(
      [&] {
        warning = display.windows(QStringLiteral("^Velmaro$"));
        std::erase(warning, *main);
        return !warning.empty();
      },
      30000))
      << "no warning after the download failed";
  ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", QString::number(warning.front())}));
  ASSERT_TRUE(display.xdotool({"key", "Return"}));
  ASSERT_TRUE(
      test_support::wait_until([&] { return display.windows(QStringLiteral("^Velmaro$")).size() == 1; }, 10000));
  ASSERT_TRUE(display.request_close(*main));
  ASSERT_TRUE(program.ended(30000)) << "the program still runs after the window was closed";
  EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process().exitCode(), 0) << program.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Nesting, HostileChangeList,
                         ::testing::Values(ChangeListCase{"Tables40Deep", nested_tables(40)},
                                           ChangeListCase{"Tables5000Deep", nested_tables(5000)},
                                           ChangeListCase{"ListsToAMebibyte", lists_up_to_a_mebibyte()}),
                         [](const ::testing::TestParamInfo<ChangeListCase>& info) {
                           return std::string(info.param.name);
                         });

namespace {

// The peak resident memory of a running process, in KiB; 0 when unknown.
qint64 peak_resident_kib(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

bool shown(const VirtualDisplay& display, unsigned long window) {
  const std::vector<unsigned long> all = display.windows(QStringLiteral("^Velmaro$"));
  return std::find(all.begin(), all.end(), window) != all.end();
}

}  // namespace

// A genuine signed installer of 1 GiB, sent as fast as the loopback goes:
// the download, its check and the start of the installer never keep the
// window from answering, and the program never holds the installer in
// memory.
TEST(LargeInstaller, IsFetchedCheckedAndStartedWithoutHoldingTheWindow) {
  constexpr qint64 kSize = 1024LL * 1024 * 1024;
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  test_support::FakeUpdateSite site;
  test_support::Ed25519TestKey key;
  const test_support::GeneratedInstaller installer{kSize};
  site.offer("9.0.0.0");
  site.change_list(QByteArray("<p>Zmiany</p>"));
  site.generated_installer(installer, key.sign_release_digest(installer.sha256(), QStringLiteral("9.0.0.0")));

  test_support::TempFolder dir;
  test_support::ProgramOnDisplay program;
  const std::optional<unsigned long> main = start_signed_in(display, dir, site.host(), key, program);
  ASSERT_TRUE(main) << program.output().toStdString();
  const qint64 pid = program.process().processId();
  ASSERT_TRUE(press_ok_on_notice(display)) << program.output().toStdString();

  // From the agent's OK until the installer has run (or a warning came), the
  // window is pinged in short slices; a slice cut by the window closing
  // because the installer started is no freeze.
  const QString mark = dir.file("zainstalowano");
  test_support::PingGaps worst;
  qint64 peak_kib = 0;
  QElapsedTimer clock;
  clock.start();
  bool over = false;
  while (!over && clock.elapsed() < 180000) {
    const test_support::PingGaps slice = test_support::measure_ping_gaps(display, *main, 250, 20, 10000);
    peak_kib = std::max(peak_kib, peak_resident_kib(pid));
    const bool main_shown = shown(display, *main);
    over = QFile::exists(mark) || !main_shown || display.windows(QStringLiteral("^Velmaro$")).size() > 1;
    if (slice.gave_up && !main_shown) break;
    worst.longest_ms = std::max(worst.longest_ms, slice.longest_ms);
    worst.answered += slice.answered;
    worst.gave_up |= slice.gave_up;
  }
  report("1 GiB signed installer, download and check", worst);
  std::printf("[ figures  ] peak memory of the program during the 1 GiB download and check: %lld MiB\n",
              static_cast<long long>(peak_kib / 1024));
  std::fflush(stdout);
  ASSERT_TRUE(test_support::wait_until([&] { return QFile::exists(mark); }, 30000))
      << "the verified installer did not run; " << program.output().toStdString();
  EXPECT_EQ(site.hits(test_support::FakeUpdateSite::kInstallerPath), 1);
  EXPECT_FALSE(worst.gave_up);
  EXPECT_LT(worst.longest_ms, kLongestGapMs);
  EXPECT_GT(worst.answered, 20);
  EXPECT_LT(peak_kib, kSize / 1024 / 2) << "the program held a large part of the installer";
  ASSERT_TRUE(program.ended(30000)) << "the program still runs after its installer started";
  EXPECT_EQ(program.process().exitCode(), 0) << program.output().toStdString();
}

namespace {

// The program folder's files and their sizes, for the figures.
QString folder_listing(const QString& folder) {
  QStringList files;
  for (const QFileInfo& file : QDir(folder).entryInfoList({"setup_akt*"}, QDir::Files | QDir::Hidden))
    files << QStringLiteral("%1 (%2 MB)").arg(file.fileName()).arg(file.size() / 1000000);
  return files.isEmpty() ? QStringLiteral("no installer file") : files.join(QStringLiteral(", "));
}

}  // namespace

// The program is ended by SIGTERM while a large installer comes: the folder
// holds the unfinished file and no "setup_akt.exe", so nothing can take a
// part of an installer for one; the next start removes the unfinished file
// before its login window shows.
TEST(KilledDownload, LeavesNoInstallerAndTheNextStartRemovesWhatItLeft) {
  constexpr qint64 kSize = 1024LL * 1024 * 1024;
  constexpr qint64 kSentBeforeTheKill = 64LL * 1024 * 1024;
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  test_support::FixtureHttpServer site;
  Silence silence;
  std::atomic<bool> newer{true};
  const std::string installer = site.url(test_support::FakeUpdateSite::kInstallerPath).toString().toStdString();
  site.route_handler("/news_velmaro.php", [&, installer](const httplib::Request&, httplib::Response& res) {
    res.set_content((newer ? "9.0.0.0|" : "1.0.0.0|") + installer, "text/plain");
  });
  site.route_handler("/news_velmaro_opis.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<p>Zmiany</p>", "text/html");
  });
  // A declared gibibyte, of which the first 64 MiB come at once; then the
  // site waits, so the program is killed while the download is on.
  site.route_handler(test_support::FakeUpdateSite::kInstallerPath, [&](const httplib::Request&,
                                                                       httplib::Response& res) {
    res.set_content_provider(kSize, "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (static_cast<qint64>(offset) >= kSentBeforeTheKill) {
        silence.hold();
        return false;
      }
      const std::string piece(1024 * 1024, 'x');
      return sink.write(piece.data(), piece.size());
    });
  });
  test_support::Ed25519TestKey key;
  test_support::TempFolder dir;
  const QString unfinished = dir.file("setup_akt.exe.part");
  const QString program_path = test_support::prepare_program_folder_with_update_site(
      dir, QStringLiteral(VELMARO_PROGRAM_PATH), kPassword, site.host_and_port(), key.public_key_base64());
  ASSERT_FALSE(program_path.isEmpty());
  {
    test_support::ProgramOnDisplay program;
    ASSERT_TRUE(program.start(display, dir.path(), program_path));
    ASSERT_TRUE(program.sign_in(display, kPassword)) << program.output().toStdString();
    ASSERT_TRUE(press_ok_on_notice(display)) << program.output().toStdString();
    // Much of what the site sent is on the disk, and the site sends no more.
    ASSERT_TRUE(test_support::wait_until(
        [&] {
          return std::max(QFileInfo(unfinished).size(), QFileInfo(dir.file("setup_akt.exe")).size()) >=
                 kSentBeforeTheKill / 2;
        },
        60000))
        << folder_listing(dir.path()).toStdString() << "; " << program.output().toStdString();
    program.process().terminate();
    ASSERT_TRUE(program.ended(30000)) << "SIGTERM did not end the program";
  }
  std::printf("[ figures  ] the folder after SIGTERM in the middle of a download: %s\n",
              folder_listing(dir.path()).toUtf8().constData());
  EXPECT_FALSE(QFile::exists(dir.file("setup_akt.exe"))) << "a part of the installer lies under its name";
  EXPECT_TRUE(QFile::exists(unfinished));

  // The next start, with nothing newer offered.
  newer = false;
  test_support::ProgramOnDisplay again;
  ASSERT_TRUE(again.start(display, dir.path(), program_path));
  std::vector<unsigned long> login;
  ASSERT_TRUE(test_support::wait_until(
      [&] { return !(login = display.windows(QStringLiteral("^Logowanie"))).empty(); }, 60000))
      << again.output().toStdString();
  std::printf("[ figures  ] the folder once the next start shows its login window: %s\n",
              folder_listing(dir.path()).toUtf8().constData());
  std::fflush(stdout);
  EXPECT_FALSE(QFile::exists(unfinished)) << "the next start left the unfinished installer";
  EXPECT_FALSE(QFile::exists(dir.file("setup_akt.exe")));
  ASSERT_TRUE(display.request_close(login.front()));
  ASSERT_TRUE(again.ended(30000));
  EXPECT_EQ(again.process().exitCode(), 0) << again.output().toStdString();
}

namespace {

enum class Service { Silent, Flooding, Answering };

struct ScanCase {
  const char* name;
  Service service;
  // The application server takes the connection and never answers, and an
  // acceptance of the scanner terms waits to be sent to it again.
  bool app_server_hangs = false;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanDialogServer : public ::testing::TestWithParam<ScanCase> {};

}  // namespace

TEST_P(ScanDialogServer, DoesNotHoldTheWindow) {
  const ScanCase& c = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  // The flood outlives the server's handlers; the silence ends first.
  const std::string flood(1024 * 1024, '|');
  test_support::FixtureHttpServer service;
  Silence silence;
  for (const char* path : {"/aztec/aztec_login.php", "/aztec/aztec3.php"}) {
    service.route_handler(path, [&](const httplib::Request&, httplib::Response& res) {
      if (c.service == Service::Silent) silence.hold();
      res.set_content(c.service == Service::Flooding ? flood : std::string(), "text/html");
    });
  }
  const test_support::TestCertificates& certificates = test_support::test_certificates();
  ASSERT_TRUE(certificates.ok);
  test_support::FixtureHttpServer app_server(certificates.server);
  Silence app_server_silence;
  app_server.route_handler("/root/Timestamp", [&](const httplib::Request&, httplib::Response& res) {
    app_server_silence.hold();
    res.set_content("135769057280", "text/plain");
  });

  test_support::TempFolder dir;
  const QString program_path =
      test_support::prepare_program_folder(dir, QStringLiteral(VELMARO_PROGRAM_PATH), kPassword,
                                           {{key_name(platform::kScannerServiceHostKey), service.host_and_port()},
                                            {key_name(platform::kScanRequestMaskKey), "0xC0"},
                                            {key_name(platform::kScanReplyMaskKey), "0xD1"},
                                            {key_name(platform::kAppServerHostKey), app_server.host_and_port()},
                                            {key_name(platform::kAppServerCaFileKey), certificates.ca_file}});
  ASSERT_FALSE(program_path.isEmpty());
  // The agent has signed up and named a phone: the dialog logs in and polls.
  QMap<QString, QVariant> options{{"aztec_skaner_reg", 1}, {"aztec1_", kDevice}};
  // Accepted earlier, but the server never confirmed it.
  if (c.app_server_hangs) {
    options.insert("aztec_skaner_umo", 1);
    options.insert("aztec_skaner_dat", "2031-07-15");
    options.insert("aztec_skaner_ema", "rodo@agencja.pl");
    options.insert("aztec_skaner_wys", 0);
  }
  ASSERT_TRUE(test_support::set_program_options(dir.path(), options));
  test_support::ProgramOnDisplay program;
  ASSERT_TRUE(program.start(display, dir.path(), program_path));
  const std::optional<unsigned long> main = program.sign_in(display, kPassword);
  ASSERT_TRUE(main) << program.output().toStdString();

  // The scan button, found on the screen once the window has drawn it.
  std::optional<QPoint> button;
  QImage screen;
  test_support::wait_until(
      [&] {
        screen = display.grab();
        button = test_support::side_panel_button(screen, QRect(QPoint(0, 0), display.window_size(*main)), 4);
        return button.has_value();
      },
      30000);
  if (!button) screen.save(dir.file("ekran.png"));
  ASSERT_TRUE(button) << "no scan button on the screen; see " << dir.file("ekran.png").toStdString();
  ASSERT_TRUE(display.xdotool({"mousemove", "--sync", QString::number(button->x()), QString::number(button->y())}));
  ASSERT_TRUE(display.xdotool({"click", "1"}));
  std::vector<unsigned long> dialog;
  const bool opened = test_support::wait_until(
      [&] { return !(dialog = display.windows(QStringLiteral("^Odczyt kodu aztec"))).empty(); }, 30000);
  if (!opened) display.grab().save(dir.file("ekran.png"));
  ASSERT_TRUE(opened) << "the scan dialog did not open; see " << dir.file("ekran.png").toStdString();
  if (c.app_server_hangs) {
    ASSERT_TRUE(test_support::wait_until([&] { return app_server.hits("/root/Timestamp") == 1; }, 30000))
        << "the acceptance was not sent again";
  }

  // The login reaches the service; a flooded dialog goes on to poll it.
  ASSERT_TRUE(test_support::wait_until([&] { return service.hits("/aztec/aztec_login.php") == 1; }, 30000));
  const int duration = c.service == Service::Flooding ? 5000 : 3000;
  const test_support::PingGaps gaps = test_support::measure_ping_gaps(display, dialog.front(), duration);
  report(c.app_server_hangs               ? "scan dialog, application server that never answers the re-send"
         : c.service == Service::Flooding ? "scan dialog, service answering 1 MiB of '|'"
                                          : "scan dialog, service that never answers",
         gaps);
  EXPECT_FALSE(gaps.gave_up);
  EXPECT_LT(gaps.longest_ms, kLongestGapMs);
  if (c.service == Service::Flooding) {
    EXPECT_GE(service.hits("/aztec/aztec3.php"), 2) << "the dialog polled while it was measured";
  }

  // The dialog and then the window close at once; the process ends.
  ASSERT_TRUE(display.request_close(dialog.front()));
  ASSERT_TRUE(
      test_support::wait_until([&] { return display.windows(QStringLiteral("^Odczyt kodu aztec")).empty(); }, 10000));
  ASSERT_TRUE(display.request_close(*main));
  ASSERT_TRUE(program.ended(30000)) << "the program still runs after the window was closed";
  EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process().exitCode(), 0) << program.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Services, ScanDialogServer,
                         ::testing::Values(ScanCase{"NeverAnswering", Service::Silent},
                                           ScanCase{"AnsweringAMebibyteOfSeparators", Service::Flooding},
                                           ScanCase{"WithTheApplicationServerNeverAnswering", Service::Answering,
                                                    true}),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });
