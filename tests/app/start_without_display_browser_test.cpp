// The built program started where its X display takes no clients (a desktop
// session still starting, a display that has just gone): it ends at once
// with a word of why and exit status 1, not with an abort and a core dump;
// and the same when the display is there for the program's own check and
// gone by the time Qt connects to it.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "support/temp_folder.h"
#include "support/virtual_display_program.h"

namespace {

// A display number no X server holds: neither its lock nor its socket exists.
QString display_nobody_serves() {
  for (int number = 4900; number < 5000; ++number) {
    if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
        !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
      return QStringLiteral(":%1").arg(number);
  }
  return {};
}

struct Ended {
  QProcess::ExitStatus status;
  int code;
  QString output;
};

// Starts the program of `dir` on `display` as X's client and waits for its end.
Ended run_on_display(const test_support::TempFolder& dir, const QString& program_path, const QString& display) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.remove(QStringLiteral("XAUTHORITY"));
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(dir.path());
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(program_path, {});
  if (!program.waitForFinished(60000)) {
    program.kill();
    program.waitForFinished();
  }
  return {program.exitStatus(), program.exitCode(), QString::fromLocal8Bit(program.readAll())};
}

// An X server that is there for exactly one client: it answers the first
// connection's set-up as a display without screens would, and then is gone
// (its socket closed and removed), as a display is that goes away between
// the program's check and Qt's own connection. No timing decides which
// connection finds it: the first one always does.
class DisplayForOneClient {
 public:
  explicit DisplayForOneClient(int number) {
    if (::mkdir("/tmp/.X11-unix", 01777) == 0) ::chmod("/tmp/.X11-unix", 01777);
    path_ = "/tmp/.X11-unix/X" + std::to_string(number);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 4) != 0) {
      error_ = std::string("no socket at ") + path_ + ": " + std::strerror(errno);
      return;
    }
    thread_ = std::thread([this] { serve_one(); });
  }
  ~DisplayForOneClient() {
    if (thread_.joinable()) {
      // A program that never connected: the accept is woken by a connection of our own.
      if (!served_) poke();
      thread_.join();
    }
    close_listener();
  }
  const std::string& error() const { return error_; }
  int clients() const { return served_ ? 1 : 0; }

 private:
  void serve_one() {
    const int client = ::accept(listener_, nullptr, nullptr);
    close_listener();
    if (client < 0) return;
    served_ = true;
    answer_setup(client);
    ::close(client);
  }

  // The client's set-up request (byte order, version, the lengths of its
  // authorisation's name and data, then both, each padded to 4 bytes),
  // answered with success and a display of no screens and no formats.
  static void answer_setup(int client) {
    unsigned char request[12];
    if (!read_all(client, request, sizeof request)) return;
    const bool little = request[0] == 'l';
    const auto card16 = [&](int at) {
      return little ? request[at] | (request[at + 1] << 8) : (request[at] << 8) | request[at + 1];
    };
    const auto padded = [](int n) { return (n + 3) & ~3; };
    std::vector<unsigned char> authorisation(static_cast<size_t>(padded(card16(6)) + padded(card16(8))));
    if (!authorisation.empty() && !read_all(client, authorisation.data(), authorisation.size())) return;
    std::vector<unsigned char> reply(8 + 32, 0);
    const auto put16 = [&](size_t at, unsigned value) {
      reply[at + (little ? 0 : 1)] = value & 0xff;
      reply[at + (little ? 1 : 0)] = (value >> 8) & 0xff;
    };
    const auto put32 = [&](size_t at, unsigned value) {
      for (int i = 0; i < 4; ++i) reply[at + (little ? i : 3 - i)] = (value >> (8 * i)) & 0xff;
    };
    reply[0] = 1;           // success
    put16(2, 11);           // protocol 11.0
    put16(6, 32 / 4);       // what follows, in 4-byte units
    put32(12, 0x00200000);  // resource-id base
    put32(16, 0x001fffff);  // resource-id mask
    put16(26, 0xffff);      // longest request
    reply[34] = 8;          // bitmap scanline unit
    reply[35] = 8;          // bitmap scanline pad
    reply[36] = 8;          // keycodes 8..255
    reply[37] = 255;
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    // The client hangs up once it has what it asked; wait for that.
    unsigned char rest[256];
    while (::recv(client, rest, sizeof rest, 0) > 0) {
    }
  }

  static bool read_all(int fd, unsigned char* data, size_t size) {
    size_t got = 0;
    while (got < size) {
      const ssize_t n = ::recv(fd, data + got, size - got, 0);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  void poke() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::close(fd);
  }

  void close_listener() {
    if (listener_ >= 0) {
      ::close(listener_);
      ::unlink(path_.c_str());
      listener_ = -1;
    }
  }

  std::string path_;
  int listener_ = -1;
  std::atomic<bool> served_{false};
  std::thread thread_;
  std::string error_;
};

}  // namespace

TEST(StartWithoutDisplay, EndsWithAMessageInsteadOfAnAbort) {
  test_support::TempFolder dir;
  const QString program_path =
      test_support::prepare_program_folder(dir, QStringLiteral(VELMARO_PROGRAM_PATH), QStringLiteral("admin"), {});
  ASSERT_FALSE(program_path.isEmpty());
  const QString display = display_nobody_serves();
  ASSERT_FALSE(display.isEmpty());

  const Ended ended = run_on_display(dir, program_path, display);
  EXPECT_EQ(ended.status, QProcess::NormalExit) << ended.output.toStdString();
  EXPECT_EQ(ended.code, 1) << ended.output.toStdString();
  EXPECT_TRUE(ended.output.contains(display)) << ended.output.toStdString();
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("core")))) << "a core dump was left";
}

// The display takes the program's own check and is gone when Qt connects:
// the program still ends plainly, with the display named.
TEST(StartWithoutDisplay, ADisplayGoneAfterTheCheckEndsWithAMessageInsteadOfAnAbort) {
  test_support::TempFolder dir;
  const QString program_path =
      test_support::prepare_program_folder(dir, QStringLiteral(VELMARO_PROGRAM_PATH), QStringLiteral("admin"), {});
  ASSERT_FALSE(program_path.isEmpty());
  const QString display = display_nobody_serves();
  ASSERT_FALSE(display.isEmpty());
  DisplayForOneClient server(display.mid(1).toInt());
  ASSERT_TRUE(server.error().empty()) << server.error();

  const Ended ended = run_on_display(dir, program_path, display);
  EXPECT_EQ(server.clients(), 1) << "the program's check did not reach the display";
  EXPECT_EQ(ended.status, QProcess::NormalExit) << ended.output.toStdString();
  EXPECT_EQ(ended.code, 1) << ended.output.toStdString();
  EXPECT_TRUE(ended.output.contains(display)) << ended.output.toStdString();
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("core")))) << "a core dump was left";
}
