// The program's window and the sibling stand-in as two processes meeting in
// a runtime folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/main_form.h"
#include "app/toast.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/copydata_frame.h"
#include "platform/copydata_server.h"
#include "platform/raw_socket_peer.h"
#include "quote/quote_grid_rows.h"
#include "quote/sibling_link.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/quote_grid_model.h"
#include "support/event_loop_wait.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr int kPeerMs = 15000;  // a bound for a hung process, never a measurement

QString stand_in_program() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/velmaro_brisko_stand_in");
}

// Builds a client as 45 pipe-separated fields numbered from 1, with empty fields for keys not in
// set. For {{1, "Nowak"}, {2, "Anna"}} it gives "Nowak|Anna" followed by 43 pipes, 44 separators
// in all.
QString client(const QMap<int, QString>& set) {
  QStringList fields;
  for (int i = 1; i <= 45; ++i) fields << set.value(i);
  return fields.join(u'|');
}

class SiblingExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(stand_in_program())) << "build velmaro_brisko_stand_in first";
    // The previous XDG_RUNTIME_DIR is kept so TearDown can put it back. The store and the window
    // both report into warnings_, which must be empty once the window is first shown.
    old_runtime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    platform::set_program_dir(dir_.path());
    auto stores = std::make_unique<store::StoreSet>(dir_.path(), test_support::store_keys("tajne"),
                                                    [this](const QString& t) { warnings_ << t; });
    window_ = std::make_unique<TMainForm>(std::move(stores));
    window_->show_warning = [this](const QString& t) { warnings_ << t; };
    ASSERT_TRUE(window_->stores().open_catalogue());
    ASSERT_TRUE(store::sign_in(*window_->stores().Db_dane, "Admin", "tajne"));
    window_->show();
    QApplication::processEvents();
    ASSERT_TRUE(warnings_.isEmpty()) << warnings_.join('\n').toStdString();
  }

  void TearDown() override {
    for (QProcess* p : {&sibling_, &pusher_}) {
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        p->waitForFinished(kPeerMs);
      }
    }
    if (window_) window_->close_program();
    window_.reset();
    qputenv("XDG_RUNTIME_DIR", old_runtime_);
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    return env;
  }

  // The stand-in waiting for requests, started with `args`.
  void start_sibling(const QStringList& args) {
    sibling_.setProcessEnvironment(environment());
    sibling_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sibling_.start(stand_in_program(), args);
    // Output is appended across polls because the line may arrive in pieces; the wait ends once
    // "waiting for requests" has appeared.
    ASSERT_TRUE(test_support::wait_until(
        [&] { return sibling_output_.append(sibling_.readAllStandardOutput()).contains("waiting for requests"); },
        kPeerMs))
        << sibling_output_.toStdString();
  }

  // Runs the stand-in's unasked send to its end while the window serves; its exit code.
  int push(const QStringList& args) {
    pusher_.setProcessEnvironment(environment());
    pusher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pusher_.start(stand_in_program(), QStringList{"push"} + args);
    // Polls rather than blocking in waitForFinished, so the window keeps serving and can take the
    // push.
    EXPECT_TRUE(test_support::wait_until([&] { return pusher_.state() == QProcess::NotRunning; }, kPeerMs));
    return pusher_.exitStatus() == QProcess::NormalExit ? pusher_.exitCode() : -1;
  }

  // What the quote grid shows for `column`.
  QString shown(const char* column) const {
    const int row = quote::quote_grid_row_of_column(QString::fromLatin1(column));
    // Reads the value column of the grid model at the column's row, i.e. the text shown. For
    // example, nr_rej "KR 9876" shows as KR9876 and dates show as dd.MM.yyyy.
    return window_->quote_grid()->grid_model()->index(row, QuoteGridModel::kValueColumn).data().toString();
  }

  QString own_socket() const { return runtime_.path() + "/velmaro-ipc/velmaro.sock"; }

  // The window's end of the exchange.
  platform::CopyDataServer* server() const {
    // The server is looked up as a child of the sibling link; the tests assert it is not null
    // before using it.
    return window_->sibling_link()->findChild<platform::CopyDataServer*>();
  }

  test_support::TempFolder runtime_;
  test_support::TempFolder dir_;
  QByteArray old_runtime_;
  QStringList warnings_;
  std::unique_ptr<TMainForm> window_;
  QProcess sibling_;
  QProcess pusher_;
  QByteArray sibling_output_;
};

}  // namespace

TEST_F(SiblingExchange, AskedClientAnsweredDuringTheRequestFillsTheGrid) {
  start_sibling({"--answer", "before"});
  // With --answer before, the sibling sends the client back while the request is still open, so
  // the grid is filled by the time the click returns.
  window_->findChild<QToolButton*>("btn_brisko")->click();  // returns once the sibling has taken the request
  EXPECT_EQ(shown("nazwisko"), "Kowalski");
  EXPECT_EQ(shown("imie"), "Jan");
  EXPECT_EQ(shown("nr_rej"), "WA12345");
  EXPECT_EQ(shown("marka"), "SKODA");
  EXPECT_EQ(shown("model"), "OCTAVIA III");
  EXPECT_EQ(shown("pojemnosc"), "1598");
  EXPECT_EQ(shown("mockw"), "77");
  EXPECT_EQ(shown("mockm"), "105");
  EXPECT_EQ(shown("paliwo"), "benzyna");
  EXPECT_EQ(shown("rodzaj_poj"), "osobowy");
  EXPECT_EQ(shown("data1_rej"), "20.03.2015");
  EXPECT_TRUE(window_->toast()->text().isEmpty() || !window_->toast()->isVisible());
}

TEST_F(SiblingExchange, AskedClientSentAfterTheRequestArrivesOnItsOwn) {
  // Field 29 arrives as ISO 2031-12-31, and data_od is expected to show 01.01.2032, the day after.
  start_sibling({"--answer", "after", "--client", client({{1, "Nowak"}, {2, "Anna"}, {29, "2031-12-31"}})});
  window_->findChild<QToolButton*>("btn_brisko")->click();
  EXPECT_TRUE(test_support::wait_until([&] { return shown("nazwisko") == "Nowak"; }, kPeerMs));
  EXPECT_EQ(shown("imie"), "Anna");
  EXPECT_EQ(shown("data_od"), "01.01.2032");
  // No defaults of a fresh quote: the doors row is empty now.
  EXPECT_EQ(shown("drzwi"), "");
}

TEST_F(SiblingExchange, UnaskedClientReplacesTheQuote) {
  // A pushed client replaces the quote even over a name set by hand; the registration KR 9876 is
  // expected without its space.
  window_->quote_record().set_value(0, u"nazwisko", "Stary");
  EXPECT_EQ(push({"--client", client({{1, "Wiśniewska"}, {11, "KR 9876"}})}), 0);
  EXPECT_TRUE(test_support::wait_until([&] { return shown("nazwisko") == "Wiśniewska"; }, kPeerMs));
  EXPECT_EQ(shown("nr_rej"), "KR9876");

  // Another tag means another message: nothing changes.
  EXPECT_EQ(push({"--tag", "2", "--client", client({{1, "Inny"}})}), 0);
  // The push with another tag still exits 0 but leaves the grid as it was.
  EXPECT_EQ(shown("nazwisko"), "Wiśniewska");
}

TEST_F(SiblingExchange, OversizeFrameIsDroppedAndChangesNothing) {
  window_->quote_record().set_value(0, u"nazwisko", "Bez zmian");
  // An oversize frame must end the connection without effect, first on a pushed connection, then
  // on the request's own; afterwards the window must still accept a proper client.
  EXPECT_EQ(push({"--oversize"}), 0) << "the program must hang up on it";
  QApplication::processEvents();
  EXPECT_EQ(shown("nazwisko"), "Bez zmian");

  // On the request's own connection too.
  start_sibling({"--answer", "before", "--oversize"});
  window_->findChild<QToolButton*>("btn_brisko")->click();
  EXPECT_EQ(shown("nazwisko"), "Bez zmian");
  // And the window still takes a proper client afterwards.
  EXPECT_EQ(push({"--client", client({{1, "Nowak"}})}), 0);
  EXPECT_TRUE(test_support::wait_until([&] { return shown("nazwisko") == "Nowak"; }, kPeerMs));
}

TEST_F(SiblingExchange, PeerOfAnotherUserIsRefused) {
  // Switching to another user with setuid needs root; otherwise the test is skipped.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  window_->quote_record().set_value(0, u"nazwisko", "Bez zmian");
  // Open every file permission on the way, so that only the peer check is left.
  for (const QString& p : {runtime_.path(), runtime_.path() + "/velmaro-ipc"})
    ASSERT_EQ(chmod(QFile::encodeName(p).constData(), 0711), 0);
  // With the folders at 0711 and the socket at 0666, the other user can reach and connect to the
  // socket, so a refusal can only come from the peer check.
  ASSERT_EQ(chmod(QFile::encodeName(own_socket()).constData(), 0666), 0);
  const std::string path = QFile::encodeName(own_socket()).toStdString();
  // The frame is built before fork, so the child only has to switch user, connect, write and read.
  const std::string message = raw_peer::bytes(platform::encode_frame(
      platform::copy_data_frame(1, platform::utf16le_bytes(client({{1, "Intruz"}, {7, "99999999999"}})))));

  const pid_t pid = fork();
  if (pid == 0) {
    // Exit 90 marks a failed switch of group or user.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
    const int fd = raw_peer::connect_to(path);
    if (fd < 0) _exit(2);
    raw_peer::write_all(fd, message);
    // Exits 0 only if the window closes the connection within kPeerMs, 3 if it does not, and 2 if
    // connecting failed.
    _exit(raw_peer::read_until_closed(fd, kPeerMs) == raw_peer::ReadEnd::Closed ? 0 : 3);
  }
  int status = -1;
  bool reaped = false;
  ASSERT_TRUE(test_support::wait_until(
      [&] { return reaped = reaped || waitpid(pid, &status, WNOHANG) == pid; }, kPeerMs + 5000));
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not connect, 3: not hung up on";
  QApplication::processEvents();
  EXPECT_EQ(shown("nazwisko"), "Bez zmian");
}

TEST_F(SiblingExchange, SiblingAbsentOrNotSignedInGivesTheToast) {
  window_->quote_record().set_value(0, u"nazwisko", "Bez zmian");
  // With no sibling running, the click ends in the missing-sibling toast.
  window_->findChild<QToolButton*>("btn_brisko")->click();
  EXPECT_EQ(window_->toast()->text(), QString::fromUtf8(quote::kSiblingMissingText));

  window_->toast()->show_message("", "");
  start_sibling({"--title", "Brisko"});  // running, nobody signed in
  window_->findChild<QToolButton*>("btn_brisko")->click();
  EXPECT_EQ(window_->toast()->text(), QString::fromUtf8(quote::kSiblingMissingText));
  EXPECT_EQ(shown("nazwisko"), "Bez zmian");
}

TEST_F(SiblingExchange, ListensFromTheFirstShowingUntilTheProgramCloses) {
  ASSERT_NE(window_->sibling_link(), nullptr);
  EXPECT_TRUE(window_->sibling_link()->is_listening());
  // The socket file exists while the window listens and is removed by close_program; a push after
  // that exits 1.
  EXPECT_TRUE(QFile::exists(own_socket()));
  window_->close_program();
  EXPECT_FALSE(window_->sibling_link()->is_listening());
  EXPECT_FALSE(QFile::exists(own_socket()));
  EXPECT_EQ(push({"--client", client({{1, "Nowak"}})}), 1);  // no one takes it now
}

TEST_F(SiblingExchange, PushWhileTheWindowIsBusyBeyondTheSendersWaitIsNeverTaken) {
  window_->quote_record().set_value(0, u"nazwisko", "Bez zmian");
  ASSERT_NE(server(), nullptr);
  int too_late = 0;
  // Counts message_too_late signals, which the test expects for a message the server reaches only
  // after its sender gave up.
  QObject::connect(server(), &platform::CopyDataServer::message_too_late, [&] { ++too_late; });

  pusher_.setProcessEnvironment(environment());
  pusher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  pusher_.start(stand_in_program(), {"push", "--client", client({{1, "Spóźniony"}})});
  // The window serves nothing until the sibling has given up, as behind the
  // hourglass of a long call the agent asked for.
  ASSERT_TRUE(pusher_.waitForFinished(kPeerMs));
  EXPECT_EQ(pusher_.exitCode(), 1) << "the sibling must be told its client was not taken";

  // When the window is back, the client is seen and refused.
  EXPECT_TRUE(test_support::wait_until([&] { return too_late > 0; }, kPeerMs));
  EXPECT_EQ(shown("nazwisko"), "Bez zmian");

  // A client sent while the window serves is taken as ever.
  EXPECT_EQ(push({"--client", client({{1, "Nowak"}})}), 0);
  EXPECT_TRUE(test_support::wait_until([&] { return shown("nazwisko") == "Nowak"; }, kPeerMs));
}

TEST_F(SiblingExchange, PushGetsAPlaceFromPeersThatOnlyGreet) {
  ASSERT_NE(server(), nullptr);
  const std::string path = QFile::encodeName(own_socket()).toStdString();
  // Peers of the same user take every place the window serves at once...
  std::vector<int> greeters;
  // A default Limits gives the number of connection places to fill.
  for (int i = 0; i < platform::CopyDataServer::Limits{}.max_connections; ++i) {
    const int fd = raw_peer::connect_to(path);
    ASSERT_GE(fd, 0);
    greeters.push_back(fd);
  }
  // Waits until the server holds all of them, so the push really arrives with every place taken.
  ASSERT_TRUE(test_support::wait_until(
      [&] { return server()->connection_count() == platform::CopyDataServer::Limits{}.max_connections; }, kPeerMs));
  // ...and send an empty greeting every 2.5 s, never a message.
  const std::string hello = raw_peer::bytes(platform::encode_frame(platform::hello_frame(QString())));
  std::mutex mutex;
  std::condition_variable woken;
  bool stop = false;
  std::thread greeting([&] {
    std::unique_lock lock(mutex);
    // wait_for returns false on each 2.5 s timeout, and every greeter then gets one greeting; it
    // returns true as soon as stop is set, ending the loop.
    while (!woken.wait_for(lock, std::chrono::milliseconds(2500), [&] { return stop; })) {
      for (int fd : greeters) raw_peer::write_all(fd, hello);
    }
  });

  // The greeting thread keeps running during the push, so the greeters stay active while the
  // pusher needs a place.
  const int code = push({"--client", client({{1, "Nowak"}, {2, "Anna"}})});
  {
    // stop is set under the mutex before notifying, so the waiting predicate cannot miss it.
    std::lock_guard lock(mutex);
    stop = true;
  }
  woken.notify_all();
  greeting.join();
  // Sockets are closed only after the thread is joined, so no greeting is written to a closed
  // descriptor.
  for (int fd : greeters) close(fd);

  EXPECT_EQ(code, 0) << "the client must be acknowledged";
  EXPECT_TRUE(test_support::wait_until([&] { return shown("nazwisko") == "Nowak"; }, kPeerMs));
  EXPECT_EQ(shown("imie"), "Anna");
}
