// The copy-data socket under a flood of idle peers of the same user: the
// server keeps listening and its socket file, serves at most its cap at once,
// drops the idle ones and takes a later peer's message.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/copydata_connection.h"
#include "platform/copydata_frame.h"
#include "platform/copydata_server.h"
#include "platform/raw_socket_peer.h"
#include "support/event_loop_wait.h"
#include "support/temp_folder.h"

namespace {

constexpr int kPeerMs = 10000;  // a bound for a hung peer, never a measurement
// The later peer waits in the queue behind the flood, so it is given longer.
constexpr int kLaterPeerMs = 30000;
constexpr int kIdlePeers = 120;

std::string frame_bytes(const platform::CopyDataFrame& f) { return raw_peer::bytes(platform::encode_frame(f)); }

int open_descriptors() {
  DIR* d = opendir("/proc/self/fd");
  if (!d) return -1;
  int n = 0;
  while (readdir(d)) ++n;
  closedir(d);
  return n - 3;  // ".", ".." and the folder's own descriptor
}

// The flooding peer, in a child process with system calls only: opens
// `idle` connections that never finish a frame (every other one sends half
// a header), then, with all of them still open, sends one message on a new
// connection. Exit code 0 when that message was acknowledged.
int flood_then_send(const std::string& path, int idle, const std::string& message) {
  const std::string ack = frame_bytes(platform::ack_frame());
  const sockaddr_un a = raw_peer::address(path);
  std::vector<int> held;
  for (int i = 0; i < idle; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return 10;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      close(fd);  // the queue is full: this one never got in
      continue;
    }
    if (i % 2 == 1) raw_peer::write_all(fd, message.substr(0, platform::kFrameHeaderSize / 2));
    held.push_back(fd);
  }
  if (held.empty()) return 11;
  const int fd = raw_peer::connect_to(path);
  if (fd < 0) return 12;  // no one listens any more
  std::string answer;
  const bool sent = raw_peer::write_all(fd, message);
  const raw_peer::ReadEnd end = raw_peer::read_exactly(fd, ack.size(), &answer, kLaterPeerMs);
  close(fd);
  for (int h : held) close(h);
  if (!sent) return 13;
  return end == raw_peer::ReadEnd::Got && answer == ack ? 0 : 14;
}

struct FloodCase {
  const char* name;
  // Descriptors the server's process may still open; 0 leaves the limit alone.
  int free_descriptors;
};

class CopyDataServerFlood : public ::testing::TestWithParam<FloodCase> {};

}  // namespace

TEST_P(CopyDataServerFlood, KeepsListeningAndTakesALaterPeer) {
  test_support::TempFolder dir;
  const QString path = dir.file("program.sock");
  const platform::CopyDataServer::Limits limits{32, 300};
  platform::CopyDataServer server(path, limits);
  QList<QByteArray> received;
  // The flood is still connected when the later message arrives.
  int served_at_delivery = -1;
  QObject::connect(&server, &platform::CopyDataServer::copy_data, [&](quint64, const QByteArray& data) {
    received.append(data);
    served_at_delivery = server.connection_count();
  });
  ASSERT_TRUE(server.listen());
  const QByteArray payload = platform::utf16le_bytes("Kowalski|Jan");
  const std::string message = frame_bytes(platform::copy_data_frame(1, payload));
  const std::string native = QFile::encodeName(path).toStdString();

  const pid_t pid = fork();
  if (pid == 0) _exit(flood_then_send(native, kIdlePeers, message));
  ASSERT_GT(pid, 0);

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  if (GetParam().free_descriptors > 0) {
    const int open = open_descriptors();
    ASSERT_GT(open, 0);
    rlimit lowered = before;
    lowered.rlim_cur = static_cast<rlim_t>(open + GetParam().free_descriptors);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  }
  int peak = 0;
  int status = 0;
  bool reaped = false;
  test_support::wait_until(
      [&] {
        peak = std::max(peak, server.connection_count());
        return reaped = reaped || waitpid(pid, &status, WNOHANG) == pid;
      },
      60000);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
  if (!reaped) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }

  ASSERT_TRUE(reaped);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0)
      << "11: no idle peer got in, 12: not listening, 13/14: the message was not acknowledged";
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0], payload);
  EXPECT_TRUE(server.is_listening());
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_LE(peak, limits.max_connections);
  EXPECT_LE(served_at_delivery, limits.max_connections);
  if (GetParam().free_descriptors == 0) {
    EXPECT_EQ(peak, limits.max_connections);
  }
  // Whatever the flood left behind is dropped in its time.
  EXPECT_TRUE(test_support::wait_until([&] { return server.connection_count() == 0; }, kPeerMs));
}

INSTANTIATE_TEST_SUITE_P(Peers, CopyDataServerFlood,
                         ::testing::Values(FloodCase{"AtTheConnectionCap", 0}, FloodCase{"OutOfDescriptors", 8}),
                         [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

TEST(CopyDataServer, DropsAPeerThatNeverFinishesItsFrame) {
  test_support::TempFolder dir;
  const QString path = dir.file("program.sock");
  platform::CopyDataServer server(path, platform::CopyDataServer::Limits{32, 300});
  ASSERT_TRUE(server.listen());
  const std::string native = QFile::encodeName(path).toStdString();
  const std::string message = frame_bytes(platform::copy_data_frame(1, platform::utf16le_bytes("Nowak")));
  struct Peer {
    const char* what;
    std::string sends;
  };
  const Peer peers[] = {{"nothing", ""}, {"half a header", message.substr(0, 10)},
                        {"all but the last byte", message.substr(0, message.size() - 1)}};
  for (const Peer& p : peers) {
    SCOPED_TRACE(p.what);
    const int fd = raw_peer::connect_to(native);
    ASSERT_GE(fd, 0);
    raw_peer::write_all(fd, p.sends);
    bool closed = false;
    test_support::wait_until(
        [&] {
          pollfd q{fd, POLLIN, 0};
          char c;
          closed = closed || (poll(&q, 1, 0) > 0 && recv(fd, &c, 1, MSG_DONTWAIT) == 0);
          return closed;
        },
        kPeerMs);
    close(fd);
    EXPECT_TRUE(closed);
  }
  EXPECT_TRUE(server.is_listening());
}

TEST(CopyDataServer, DropsAPeerThatNeverReadsItsAcknowledgements) {
  test_support::TempFolder dir;
  const QString path = dir.file("program.sock");
  platform::CopyDataServer server(path, platform::CopyDataServer::Limits{32, 30000});
  int delivered = 0;
  QObject::connect(&server, &platform::CopyDataServer::copy_data, [&] { ++delivered; });
  ASSERT_TRUE(server.listen());
  const std::string native = QFile::encodeName(path).toStdString();
  // Far more acknowledgements than the socket's own buffer holds.
  constexpr int kFrames = 60000;
  std::string burst;
  for (int i = 0; i < 100; ++i) burst += frame_bytes(platform::copy_data_frame(2, {}));

  std::atomic<bool> done{false};
  std::atomic<bool> cut_off{false};
  std::thread peer([&] {
    const int fd = raw_peer::connect_to(native);
    for (int sent = 0; fd >= 0 && sent < kFrames && !cut_off; sent += 100) cut_off = !raw_peer::write_all(fd, burst);
    if (fd >= 0) close(fd);
    done = true;
  });
  test_support::wait_until([&] { return done.load(); }, 60000);
  peer.join();
  EXPECT_TRUE(cut_off);
  EXPECT_LT(delivered, kFrames);
  EXPECT_TRUE(server.is_listening());
}

namespace {

struct IdleCase {
  const char* name;
  // What the peers holding every place send, again and again.
  platform::CopyDataFrame keeps_sending;
};

class CopyDataServerIdlePeers : public ::testing::TestWithParam<IdleCase> {};

}  // namespace

TEST_P(CopyDataServerIdlePeers, GiveTheirPlacesToASender) {
  test_support::TempFolder dir;
  const QString path = dir.file("program.sock");
  const platform::CopyDataServer::Limits limits{32, 300};
  platform::CopyDataServer server(path, limits);
  QList<QByteArray> received;
  QObject::connect(&server, &platform::CopyDataServer::copy_data,
                   [&](quint64, const QByteArray& data) { received.append(data); });
  ASSERT_TRUE(server.listen());
  const std::string native = QFile::encodeName(path).toStdString();

  // Every place is taken by a peer that sends something empty again and
  // again, well within the time a message is given, and never a message
  // with something in it.
  std::vector<int> greeters;
  for (int i = 0; i < limits.max_connections; ++i) {
    const int fd = raw_peer::connect_to(native);
    ASSERT_GE(fd, 0);
    greeters.push_back(fd);
  }
  ASSERT_TRUE(test_support::wait_until([&] { return server.connection_count() == limits.max_connections; }, kPeerMs));
  const std::string hello = frame_bytes(GetParam().keeps_sending);
  std::atomic<bool> stop{false};
  std::thread greeting([&] {
    while (!stop) {
      for (int fd : greeters) {
        raw_peer::write_all(fd, hello);
        // They read what comes back, so nothing else counts against them.
        char answer[512];
        while (recv(fd, answer, sizeof answer, MSG_DONTWAIT) > 0) {
        }
      }
      // The greeters' own pace: a third of the time a message is given.
      std::this_thread::sleep_for(std::chrono::milliseconds(limits.frame_ms / 3));
    }
  });

  const QByteArray payload = platform::utf16le_bytes("Kowalski|Jan");
  std::atomic<bool> done{false};
  std::atomic<int> result{-1};
  std::thread sender([&] {
    std::unique_ptr<platform::CopyDataConnection> c = platform::CopyDataConnection::connect_to(path, kPeerMs);
    if (c) result = static_cast<int>(c->send_copy_data(1, payload, nullptr, kLaterPeerMs));
    done = true;
  });
  test_support::wait_until([&] { return done.load(); }, kLaterPeerMs + 5000);
  stop = true;
  sender.join();
  greeting.join();
  for (int fd : greeters) close(fd);

  EXPECT_EQ(result, static_cast<int>(platform::CopyDataConnection::SendResult::Acknowledged));
  // The idle peers' empty messages are taken too, and mean nothing.
  EXPECT_EQ(received.count(payload), 1);
  EXPECT_TRUE(server.is_listening());
}

INSTANTIATE_TEST_SUITE_P(
    Peers, CopyDataServerIdlePeers,
    ::testing::Values(IdleCase{"Greeting", platform::hello_frame("Brisko [Agencja]")},
                      IdleCase{"EmptyGreeting", platform::hello_frame(QString())},
                      IdleCase{"EmptyMessage", platform::copy_data_frame(2, {})}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });
