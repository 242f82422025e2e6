// Plays the sibling agency program for the demo and the tests: it greets
// with a signed-in title, answers the program's request for the current
// client with a client text, and can send a client unasked.
//
//   velmaro_brisko_stand_in [serve] [options]   answer requests until stopped
//   velmaro_brisko_stand_in push [options]      send the client once, unasked
//
// Options:
//   --client TEXT        the client: 45 fields separated by "|"
//   --client-file FILE   the same, read from a UTF-8 file (line ends dropped)
//   --title TEXT         the greeting's title (default "Brisko [Agencja Demo]")
//   --answer MODE        how a request is answered: before (the client comes
//                        on the request's connection before its acknowledgement,
//                        the default), after (acknowledged first, the client
//                        sent afterwards on a connection of its own), never
//                        (no client, no acknowledgement)
//   --tag N              the tag of the client message (default 1)
//   --oversize           send a frame above the size cap instead of the client
//
// Both programs meet in the user's runtime folder; the client text is never
// printed, since it holds personal data.
#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>

#include "platform/copydata_connection.h"
#include "platform/copydata_endpoint.h"
#include "platform/copydata_frame.h"
#include "platform/copydata_server.h"

namespace {

using platform::CopyDataConnection;

volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }

// A client that fits the demo catalogues, used when none is given.
const char* const kDemoClient =
    "Kowalski|Jan||ul. Długa 5|00-950|Warszawa|80010112340|||2000-06-15|WA 12345|Osobowy|SKODA OCTAVIA III||1598|"
    "2015|120000|TMBAG7NE5F0123456|2015-03-20|2026-03-20|77 kW|||||Benzyna|5|5||||||||||||||||";

constexpr int kWaitMs = 5000;

enum class AnswerMode { Before, After, Never };

struct Settings {
  bool push = false;
  QString client = QString::fromUtf8(kDemoClient);
  QString title = QStringLiteral("Brisko [Agencja Demo]");
  AnswerMode answer = AnswerMode::Before;
  quint64 tag = 1;
  bool oversize = false;
};

void say(const char* text) {
  std::printf("brisko stand-in: %s\n", text);
  std::fflush(stdout);
}

std::optional<Settings> parse(const QStringList& args) {
  Settings s;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == QLatin1String("serve")) {
      s.push = false;
    } else if (a == QLatin1String("push")) {
      s.push = true;
    } else if (a == QLatin1String("--client") && has_value) {
      s.client = args[++i];
    } else if (a == QLatin1String("--client-file") && has_value) {
      QFile f(args[++i]);
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "brisko stand-in: cannot read %s\n", qPrintable(f.fileName()));
        return std::nullopt;
      }
      s.client = QString::fromUtf8(f.readAll());
      while (s.client.endsWith(u'\n') || s.client.endsWith(u'\r')) s.client.chop(1);
    } else if (a == QLatin1String("--title") && has_value) {
      s.title = args[++i];
    } else if (a == QLatin1String("--answer") && has_value) {
      const QString mode = args[++i];
      if (mode == QLatin1String("before")) s.answer = AnswerMode::Before;
      else if (mode == QLatin1String("after")) s.answer = AnswerMode::After;
      else if (mode == QLatin1String("never")) s.answer = AnswerMode::Never;
      else return std::nullopt;
    } else if (a == QLatin1String("--tag") && has_value) {
      bool ok = false;
      s.tag = args[++i].toULongLong(&ok);
      if (!ok) return std::nullopt;
    } else if (a == QLatin1String("--oversize")) {
      s.oversize = true;
    } else {
      return std::nullopt;
    }
  }
  return s;
}

// A client message one unit above the size cap: the program must hang up on it.
platform::CopyDataFrame oversize_frame() {
  return platform::copy_data_frame(1, QByteArray(static_cast<int>(platform::kCopyDataMaxBytes) + 2, 'x'));
}

// Sends the client (or the oversize frame) on `connection`; true when the
// program acknowledged it (for the oversize frame: when it hung up on it).
bool send_client(CopyDataConnection& connection, const Settings& s) {
  if (s.oversize) {
    // The program may hang up before all bytes are out.
    connection.write_frame(oversize_frame(), QDeadlineTimer(kWaitMs));
    return !connection.read_frame(QDeadlineTimer(kWaitMs)) && !connection.is_open();
  }
  return connection.send_copy_data(s.tag, platform::utf16le_bytes(s.client), nullptr, kWaitMs) ==
         CopyDataConnection::SendResult::Acknowledged;
}

int push(const Settings& s) {
  const QString path = platform::copydata_endpoint(QStringLiteral("velmaro"));
  std::unique_ptr<CopyDataConnection> program = CopyDataConnection::connect_to(path, kWaitMs);
  if (!program) {
    say("the program is not listening");
    return 1;
  }
  if (!send_client(*program, s)) {
    say(s.oversize ? "the program took the oversize frame" : "the program did not acknowledge the client");
    return 1;
  }
  say(s.oversize ? "the program dropped the oversize frame" : "client sent");
  return 0;
}

// One request connection, handled to its end before the next is taken.
void serve_connection(QLocalSocket* accepted, const Settings& s) {
  std::unique_ptr<CopyDataConnection> program = CopyDataConnection::adopt(accepted);
  if (!program) {
    say("refused a peer of another user");
    return;
  }
  const QDeadlineTimer deadline(kWaitMs);
  if (!program->write_frame(platform::hello_frame(s.title), deadline)) return;
  std::optional<platform::CopyDataFrame> request = program->read_frame(deadline);
  if (!request || request->kind != platform::FrameKind::CopyData || request->dw_data != 1) return;
  switch (s.answer) {
    case AnswerMode::Never:
      say("request taken, left unanswered");
      program->read_frame(QDeadlineTimer(2 * kWaitMs));  // until the program gives up
      return;
    case AnswerMode::Before:
      if (s.oversize) {
        program->write_frame(oversize_frame(), deadline);
        say("oversize frame sent on the request's connection");
      } else if (program->send_copy_data(s.tag, platform::utf16le_bytes(s.client), nullptr, kWaitMs) ==
                 CopyDataConnection::SendResult::Acknowledged) {
        say("client sent with the request");
      }
      program->write_frame(platform::ack_frame(), QDeadlineTimer(kWaitMs));
      return;
    case AnswerMode::After:
      program->write_frame(platform::ack_frame(), QDeadlineTimer(kWaitMs));
      program.reset();
      say(push(s) == 0 ? "client sent after the request" : "client not taken");
      return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::optional<Settings> settings = parse(app.arguments());
  if (!settings) {
    std::fprintf(stderr,
                 "usage: velmaro_brisko_stand_in [serve|push] [--client TEXT | --client-file FILE] [--title TEXT]\n"
                 "       [--answer before|after|never] [--tag N] [--oversize]\n");
    return 2;
  }
  if (settings->push) return push(*settings);

  const QString path = platform::copydata_endpoint(QStringLiteral("brisko"));
  QLocalServer server;
  if (!platform::listen_owner_only(server, path)) {
    std::fprintf(stderr, "brisko stand-in: cannot listen (another one running, or no private runtime folder)\n");
    return 1;
  }
  QObject::connect(&server, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* socket = server.nextPendingConnection()) serve_connection(socket, *settings);
  });
  say("waiting for requests");

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  QTimer stop_check;
  QObject::connect(&stop_check, &QTimer::timeout, [&] {
    if (stop_requested) app.quit();
  });
  stop_check.start(200);
  const int result = app.exec();
  server.close();
  return result;
}
