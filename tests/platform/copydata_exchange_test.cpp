/*
 * Exercises the copy-data channel over a local socket from end to end: a CopyDataServer receives
 * frames, acknowledges them and emits copy_data, while the client side finds a sibling by its
 * greeting title and sends requests. Peers are played either by CopyDataConnection or by raw_peer,
 * which writes and reads exact frame bytes, so that malformed streams, late senders and other
 * users can be staged. Blocking peers run in a thread or a forked child while the test thread
 * serves the Qt event loop through wait_until, because the server acts only from that loop.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/copydata_connection.h"
#include "platform/copydata_frame.h"
#include "platform/copydata_server.h"
#include "platform/raw_socket_peer.h"
#include "support/event_loop_wait.h"
#include "support/temp_folder.h"

using platform::CopyDataConnection;

namespace {

// Used as both the group id and the user id a forked child switches to, which works only when the
// tests run as root.
constexpr uid_t kNobody = 65534;
constexpr int kPeerMs = 10000;  // a bound for a hung peer, never a measurement

std::string frame_bytes(const platform::CopyDataFrame& f) { return raw_peer::bytes(platform::encode_frame(f)); }

// Every acknowledgement is this exact byte string, so peers compare what they read against it byte
// for byte.
const std::string kAckBytes = frame_bytes(platform::ack_frame());

// One copy_data emission, appended in the order it arrived.
struct Received {
  quint64 dw_data;
  QByteArray data;
};

// A server on a socket of its own, with what it delivered.
struct ServerFixture {
  // Members are initialised in declaration order: the folder, then the socket path inside it, then
  // the server bound to that path.
  test_support::TempFolder dir;
  QString path = dir.file("program.sock");
  platform::CopyDataServer server{path};
  QList<Received> received;

  // The recording slot is connected before listen, so no delivery can be missed; a failed listen
  // is reported but does not stop the test.
  ServerFixture() {
    QObject::connect(&server, &platform::CopyDataServer::copy_data,
                     [this](quint64 dw, const QByteArray& data) { received.append({dw, data}); });
    EXPECT_TRUE(server.listen());
  }
  // encodeName gives the path in the file system's encoding, which the raw socket calls need.
  std::string socket_path() const { return QFile::encodeName(path).toStdString(); }
};

// Runs `peer` in a thread while the event loop serves; returns its result.
template <typename F>
auto with_peer_thread(F peer) {
  std::atomic<bool> done{false};
  decltype(peer()) result{};
  std::thread t([&] {
    result = peer();
    done = true;
  });
  // The test thread serves events while it waits, since the server answers only from its event
  // loop; the extra 5000 ms lets the peer's own kPeerMs bound run out first.
  test_support::wait_until([&] { return done.load(); }, kPeerMs + 5000);
  // The join follows even when the wait ran out, so the thread never outlives the test.
  t.join();
  return result;
}

// Runs `child` in a forked process as the user nobody and returns its exit
// code, serving the event loop meanwhile. The child makes system calls only.
int as_nobody(const std::function<int()>& child) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The group is dropped before the user because after setuid the child could no longer change
    // its group; exit code 90 marks a failed switch.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
    // _exit keeps the child from running the exit handlers and static destructors it inherited
    // from the test process.
    _exit(child());
  }
  int status = 0;
  bool reaped = false;
  // reaped latches, so waitpid is not called again once the child has been collected.
  test_support::wait_until([&] { return reaped = reaped || waitpid(pid, &status, WNOHANG) == pid; },
                           kPeerMs + 5000);
  // A child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool running_as_root() { return geteuid() == 0; }

}  // namespace

TEST(CopyDataServer, AcknowledgesAMessageOfTheSameUserBeforeTakingIt) {
  ServerFixture f;
  const QByteArray payload = platform::utf16le_bytes("Kowalski|Jan");
  // Set on the peer thread once it has read the exact acknowledgement and read by the slot on the
  // event-loop thread, hence atomic.
  std::atomic<bool> ack_read{false};
  bool sender_had_ack_when_taken = false;
  // The slot runs on the event-loop thread and blocks that loop while it spins, so it can end true
  // only if the server had already sent the acknowledgement before emitting copy_data.
  QObject::connect(&f.server, &platform::CopyDataServer::copy_data, [&] {
    // The sender can read its acknowledgement while the message is being taken.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerMs);
    while (!ack_read && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    sender_had_ack_when_taken = ack_read;
  });
  const std::string path = f.socket_path();
  const std::string out = frame_bytes(platform::copy_data_frame(1, payload));

  const raw_peer::ReadEnd end = with_peer_thread([&] {
    const int fd = raw_peer::connect_to(path);
    std::string ack;
    // A failed write counts as Closed, so the peer never waits for an acknowledgement of a message
    // that was not sent.
    const raw_peer::ReadEnd r = raw_peer::write_all(fd, out) ? raw_peer::read_exactly(fd, kAckBytes.size(), &ack, kPeerMs)
                                                             : raw_peer::ReadEnd::Closed;
    ack_read = r == raw_peer::ReadEnd::Got && ack == kAckBytes;
    close(fd);
    return ack_read ? raw_peer::ReadEnd::Got : raw_peer::ReadEnd::Closed;
  });
  EXPECT_EQ(end, raw_peer::ReadEnd::Got);
  ASSERT_EQ(f.received.size(), 1);
  EXPECT_EQ(f.received[0].dw_data, 1u);
  EXPECT_EQ(f.received[0].data, payload);
  EXPECT_TRUE(sender_had_ack_when_taken);
}

namespace {

struct LateCase {
  const char* name;
  // Whether the sender stays connected after giving up, or hangs up.
  bool stays_connected;
};

class CopyDataServerLate : public ::testing::TestWithParam<LateCase> {};

}  // namespace

TEST_P(CopyDataServerLate, MessageWhoseSenderGaveUpIsNeverTaken) {
  ServerFixture f;
  QList<quint64> too_late;
  QObject::connect(&f.server, &platform::CopyDataServer::message_too_late,
                   [&](quint64 dw) { too_late.append(dw); });
  std::atomic<bool> gave_up{false};
  std::atomic<bool> release{false};
  std::atomic<int> result{-1};
  std::thread sender([&] {
    std::unique_ptr<CopyDataConnection> c = CopyDataConnection::connect_to(f.path, kPeerMs);
    // The sender allows 300 ms, while the main thread stays busy until the sender has given up, so
    // no acknowledgement can arrive in time and the call must end NoAnswer.
    if (c) result = static_cast<int>(c->send_copy_data(1, platform::utf16le_bytes("Nowak"), nullptr, 300));
    // HungUp closes the connection now; StillConnected keeps it open until release, so the server
    // cannot learn of the give-up from a hang-up.
    if (!GetParam().stays_connected) c.reset();
    gave_up = true;
    while (!release) std::this_thread::yield();
  });
  // This thread is busy, serving no events, until the sender has given up.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerMs);
  while (!gave_up && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  EXPECT_EQ(result, static_cast<int>(CopyDataConnection::SendResult::NoAnswer));

  // Only now does the event loop run; the server finds the message already abandoned and must
  // report message_too_late for dw 1 instead of emitting copy_data.
  test_support::wait_until([&] { return !too_late.isEmpty() || !f.received.isEmpty(); }, kPeerMs);
  // release lets the StillConnected sender close only after the server has decided.
  release = true;
  sender.join();
  EXPECT_TRUE(f.received.isEmpty());
  EXPECT_EQ(too_late, QList<quint64>{1});
  // A late message costs only that message, and the server keeps listening.
  EXPECT_TRUE(f.server.is_listening());
}

INSTANTIATE_TEST_SUITE_P(Senders, CopyDataServerLate,
                         ::testing::Values(LateCase{"HungUp", false}, LateCase{"StillConnected", true}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

namespace {

struct HoldCase {
  const char* name;
  // Whether the hold is let go while the sender still waits.
  bool released_in_time;
};

class CopyDataServerHeld : public ::testing::TestWithParam<HoldCase> {};

}  // namespace

// A held server serves its event loop but takes nothing: the message counts
// only when the hold is let go while its sender still waits.
TEST_P(CopyDataServerHeld, TakesAMessageOnlyWhenReleasedWhileItsSenderWaits) {
  ServerFixture f;
  // Holding before any peer connects means the message arrives while the server is held.
  f.server.hold(true);
  std::atomic<bool> sent{false};
  std::atomic<int> result{-1};
  // Released in time: the sender waits kPeerMs, far past the release. Otherwise it waits 300 ms,
  // which runs out while the hold lasts.
  const int sender_wait_ms = GetParam().released_in_time ? kPeerMs : 300;
  std::thread sender([&] {
    std::unique_ptr<CopyDataConnection> c = CopyDataConnection::connect_to(f.path, kPeerMs);
    if (c) result = static_cast<int>(c->send_copy_data(1, platform::utf16le_bytes("Nowak"), nullptr, sender_wait_ms));
    sent = true;
  });
  if (GetParam().released_in_time) {
    // The message has arrived and waits under the hold, untaken.
    test_support::wait_until([&] { return f.server.connection_count() == 1; }, kPeerMs);
    // A condition that is never true makes wait_until serve events for the full 200 ms.
    test_support::wait_until([] { return false; }, 200);
    EXPECT_TRUE(f.received.isEmpty());
  } else {
    // In the late case the hold lasts until the sender has given up with NoAnswer.
    test_support::wait_until([&] { return sent.load(); }, kPeerMs + 5000);
  }
  // Releasing makes the server look at what it held; a message whose sender already gave up must
  // not be delivered.
  f.server.hold(false);
  // In the late case nothing should arrive, so 500 ms only gives a wrong delivery the chance to
  // show.
  test_support::wait_until([&] { return sent.load() && !f.received.isEmpty(); }, GetParam().released_in_time ? kPeerMs : 500);
  sender.join();
  if (GetParam().released_in_time) {
    EXPECT_EQ(result, static_cast<int>(CopyDataConnection::SendResult::Acknowledged));
    ASSERT_EQ(f.received.size(), 1);
  } else {
    EXPECT_EQ(result, static_cast<int>(CopyDataConnection::SendResult::NoAnswer));
    EXPECT_TRUE(f.received.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, CopyDataServerHeld,
                         ::testing::Values(HoldCase{"WhileTheSenderWaits", true}, HoldCase{"AfterTheSenderGaveUp", false}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST(CopyDataServer, SocketIsTheOwnersOnly) {
  ServerFixture f;
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(f.path).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // No group or other permission bit may be set on the socket file.
  EXPECT_EQ(st.st_mode & 077, 0u);
  // The file must belong to the effective user running the server.
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST(CopyDataServer, RefusesAPeerOfAnotherUser) {
  if (!running_as_root()) GTEST_SKIP() << "needs root to act as another user";
  ServerFixture f;
  // Open the file permissions wide, so that only the peer check stands in the way.
  ASSERT_EQ(chmod(QFile::encodeName(f.dir.path()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(f.path).constData(), 0666), 0);
  const std::string path = f.socket_path();
  const std::string out = frame_bytes(platform::copy_data_frame(1, platform::utf16le_bytes("Intruz|Ktoś")));

  // The connect is allowed by the widened permissions, so a refusal can only come from the server
  // after it accepts the connection.
  const int code = as_nobody([&] {
    const int fd = raw_peer::connect_to(path);
    if (fd < 0) return 2;  // the test would prove nothing
    raw_peer::write_all(fd, out);
    std::string ack;
    switch (raw_peer::read_exactly(fd, kAckBytes.size(), &ack, kPeerMs)) {
      // A hang-up without an acknowledgement is the only outcome that passes.
      case raw_peer::ReadEnd::Closed: return 0;
      case raw_peer::ReadEnd::Got: return 1;
      case raw_peer::ReadEnd::TimedOut: return 3;
    }
    return 4;
  });
  EXPECT_EQ(code, 0) << "2: could not connect, 1: acknowledged, 3: left hanging";
  // One round of events lets any queued delivery run before received is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.received.isEmpty());
}

namespace {
struct BadStream {
  const char* what;
  std::string bytes;
};

class CopyDataServerDrops : public ::testing::TestWithParam<BadStream> {};
}  // namespace

TEST_P(CopyDataServerDrops, TheConnectionAndEverythingAfterIt) {
  ServerFixture f;
  const std::string path = f.socket_path();
  // A good message follows the bad bytes, so a server that resynchronised past them would deliver
  // it; an empty received list shows the whole connection was dropped.
  const std::string out = GetParam().bytes + frame_bytes(platform::copy_data_frame(1, "OK"));
  const raw_peer::ReadEnd end = with_peer_thread([&] {
    const int fd = raw_peer::connect_to(path);
    raw_peer::write_all(fd, out);  // may fail half-way: the server has hung up
    // Closed comes only from the server hanging up; TimedOut would mean the server kept the
    // connection.
    const raw_peer::ReadEnd r = raw_peer::read_until_closed(fd, kPeerMs);
    close(fd);
    return r;
  });
  EXPECT_EQ(end, raw_peer::ReadEnd::Closed);
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.received.isEmpty());
  EXPECT_TRUE(f.server.is_listening());
}

// The cases are a frame one byte over kCopyDataMaxBytes and an HTTP request that is no frame at
// all.
INSTANTIATE_TEST_SUITE_P(
    Frames, CopyDataServerDrops,
    ::testing::Values(
        BadStream{"oversize", frame_bytes(platform::copy_data_frame(1, QByteArray(platform::kCopyDataMaxBytes + 1, 'x')))},
        BadStream{"not_a_frame", std::string("GET / HTTP/1.0\r\n\r\n")}),
    [](const ::testing::TestParamInfo<BadStream>& info) { return std::string(info.param.what); });

TEST(CopyDataServer, TakesOverALeftoverSocketButNotALiveOne) {
  test_support::TempFolder dir;
  const QString path = dir.file("program.sock");
  // A program that ended without cleaning up left its socket file.
  const int leftover = raw_peer::listen_at(QFile::encodeName(path).toStdString());
  ASSERT_GE(leftover, 0);
  close(leftover);
  ASSERT_TRUE(QFile::exists(path));

  platform::CopyDataServer first(path);
  // first finds no one behind the leftover file and takes it over.
  ASSERT_TRUE(first.listen());
  platform::CopyDataServer second(path);
  // second finds first alive behind the same file and refuses, leaving first undisturbed.
  EXPECT_FALSE(second.listen());
  EXPECT_TRUE(first.is_listening());

  first.close();
  // close removes the socket file the server made.
  EXPECT_FALSE(QFile::exists(path));
}

// ---- the asking side

namespace {

// A sibling on a raw socket: greets with `title`, and on a request either
// answers with `answer` before acknowledging it, or leaves it unanswered.
struct RawSibling {
  // Sent in the greeting frame.
  std::string title;
  // Raw bytes written after the request is read; empty means no answer is sent.
  std::string answer;
  // When false, the request is never acknowledged and the sibling only waits for the asker to hang
  // up.
  bool acknowledge = true;
  // Set once the sibling has read the acknowledgement of its answer.
  std::atomic<bool>* answer_acknowledged = nullptr;
};

// Plays one sibling connection: it greets, reads the request, optionally answers, then
// acknowledges. It returns 1 when no one connects, 2 when its answer went unacknowledged, and 0
// otherwise, including when the asker left after the greeting.
int serve_once(int listener, const RawSibling& s) {
  const int fd = raw_peer::accept_one(listener, kPeerMs);
  if (fd < 0) return 1;
  raw_peer::write_all(fd, frame_bytes(platform::hello_frame(QString::fromStdString(s.title))));
  std::string header;
  // Reads a header plus one byte, which is the whole of the one-byte requests these tests send.
  if (raw_peer::read_exactly(fd, platform::kFrameHeaderSize + 1, &header, kPeerMs) != raw_peer::ReadEnd::Got) {
    close(fd);
    return 0;  // refused after the greeting
  }
  if (!s.acknowledge) {
    raw_peer::read_until_closed(fd, kPeerMs);
    close(fd);
    return 0;
  }
  // The answer goes out before the request is acknowledged, and the sibling waits for the answer's
  // acknowledgement, so the asker must handle incoming frames while it still awaits its own
  // acknowledgement.
  if (!s.answer.empty()) {
    raw_peer::write_all(fd, s.answer);
    std::string ack;
    if (raw_peer::read_exactly(fd, kAckBytes.size(), &ack, kPeerMs) != raw_peer::ReadEnd::Got || ack != kAckBytes) {
      close(fd);
      return 2;
    }
    if (s.answer_acknowledged) *s.answer_acknowledged = true;
  }
  raw_peer::write_all(fd, kAckBytes);
  // Waiting for the hang-up keeps the connection open until the client is done with it.
  raw_peer::read_until_closed(fd, kPeerMs);
  close(fd);
  return 0;
}

}  // namespace

TEST(CopyDataClient, AnswerBeforeTheAcknowledgementIsHandledAtOnce) {
  test_support::TempFolder dir;
  const QString path = dir.file("sibling.sock");
  const int listener = raw_peer::listen_at(QFile::encodeName(path).toStdString());
  ASSERT_GE(listener, 0);
  const QByteArray answer = platform::utf16le_bytes("Nowak|Anna");
  std::atomic<bool> answer_acknowledged{false};
  RawSibling sibling{"Brisko [Agencja]", frame_bytes(platform::copy_data_frame(1, answer)), true,
                     &answer_acknowledged};
  int served = -1;
  std::thread t([&] { served = serve_once(listener, sibling); });

  QList<Received> handled;
  bool sibling_had_ack_when_handled = false;
  // Connects, reads the greeting and returns a connection only if the title passes the check;
  // otherwise it returns null.
  std::unique_ptr<CopyDataConnection> c = platform::find_window_by_title(path, "Brisko [", kPeerMs);
  ASSERT_TRUE(c);
  const auto result = c->send_copy_data(
      1, QByteArray(1, '\0'),
      [&](quint64 dw, const QByteArray& data) {
        // The answer is taken only once the sibling can read its acknowledgement.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerMs);
        while (!answer_acknowledged && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        sibling_had_ack_when_handled = answer_acknowledged;
        handled.append({dw, data});
      },
      kPeerMs);
  // The request's acknowledgement is sent only after the sibling has read the answer's
  // acknowledgement, so Acknowledged also shows the answer was acknowledged.
  EXPECT_EQ(result, CopyDataConnection::SendResult::Acknowledged);
  // Hanging up ends the sibling's read_until_closed, so the thread can be joined.
  c.reset();
  t.join();
  close(listener);
  EXPECT_EQ(served, 0);
  ASSERT_EQ(handled.size(), 1);
  EXPECT_EQ(handled[0].data, answer);
  EXPECT_TRUE(sibling_had_ack_when_handled);
}

TEST(CopyDataClient, GreetingMustHoldTheSignedInTitle) {
  // A title with no bracket, one that differs only in letter case and one with other text after
  // the name are each refused.
  for (const char* title : {"Brisko", "brisko [Agencja]", "Brisko – niezalogowany"}) {
    SCOPED_TRACE(title);
    test_support::TempFolder dir;
    const QString path = dir.file("sibling.sock");
    const int listener = raw_peer::listen_at(QFile::encodeName(path).toStdString());
    ASSERT_GE(listener, 0);
    // With no answer set, the sibling greets and then returns once its read ends, because the
    // asker has gone.
    std::thread t([&] { serve_once(listener, RawSibling{title, {}}); });
    EXPECT_FALSE(platform::find_window_by_title(path, "Brisko [", kPeerMs));
    t.join();
    close(listener);
  }
  test_support::TempFolder empty;
  // A path where nothing listens gives null as well.
  EXPECT_FALSE(platform::find_window_by_title(empty.file("nobody.sock"), "Brisko [", kPeerMs));
}

TEST(CopyDataClient, RequestLeftUnansweredEndsAtTheDeadline) {
  test_support::TempFolder dir;
  const QString path = dir.file("sibling.sock");
  const int listener = raw_peer::listen_at(QFile::encodeName(path).toStdString());
  ASSERT_GE(listener, 0);
  // The sibling reads the request, never acknowledges it and waits only for the hang-up.
  std::thread t([&] { serve_once(listener, RawSibling{"Brisko [x]", {}, /*acknowledge=*/false}); });
  std::unique_ptr<CopyDataConnection> c = platform::find_window_by_title(path, "Brisko [", kPeerMs);
  ASSERT_TRUE(c);
  // The 300 ms deadline passes with no acknowledgement.
  EXPECT_EQ(c->send_copy_data(1, QByteArray(1, '\0'), nullptr, 300), CopyDataConnection::SendResult::NoAnswer);
  c.reset();  // hangs up, which ends the sibling's wait
  t.join();
  close(listener);
}

TEST(CopyDataClient, RefusesAListenerOfAnotherUser) {
  if (!running_as_root()) GTEST_SKIP() << "needs root to act as another user";
  test_support::TempFolder dir;
  // The folder is opened to everyone so the child, running as kNobody, can create its socket in
  // it.
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  const std::string path = QFile::encodeName(dir.file("sibling.sock")).toStdString();
  // The pipe tells the parent that the listener is bound, so the lookup never runs before the
  // socket exists.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string hello = frame_bytes(platform::hello_frame("Brisko [Agencja]"));

  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
    const int listener = raw_peer::listen_at(path);
    if (listener < 0) _exit(91);
    // The socket is opened to all users so that the connect itself succeeds; codes 90 to 92 mark a
    // failed switch, listen or signal.
    chmod(path.c_str(), 0666);
    if (write(ready[1], "r", 1) != 1) _exit(92);
    // The child greets with a matching title, so a refusal can only come from the listener's user.
    const int fd = raw_peer::accept_one(listener, kPeerMs);
    if (fd >= 0) {
      raw_peer::write_all(fd, hello);
      raw_peer::read_until_closed(fd, kPeerMs);
    }
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other user's listener did not start";
  close(ready[0]);

  // Refused although the title matches, because the listener belongs to another user.
  EXPECT_FALSE(platform::find_window_by_title(QString::fromStdString(path), "Brisko [", kPeerMs));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The child exits 0 once the parent has hung up or its own accept or read bound has run out.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
