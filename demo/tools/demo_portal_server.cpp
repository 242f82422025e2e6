// Serves the demo insurer portals (demo/portals) on 127.0.0.1 for `./run` and
// for trying the program by hand.
//   velmaro_demo_portal_server [folder] [port]     (defaults: demo/portals 8765)
#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <optional>

#include "platform/decimal_digits.h"
#include "support/fixture_http_server.h"

namespace {
// Set only by on_signal; volatile std::sig_atomic_t is the one type a signal handler may write and
// the main loop sees each time it rereads it.
volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral("demo/portals");
  int port = 8765;
  if (args.size() > 2) {
    const std::optional<int> asked = platform::strict_int(args.at(2));
    // Only 1..65535 is taken, so "0", "70000" or "80x" ends with exit code 2 before anything
    // listens.
    if (!asked || *asked <= 0 || *asked > 65535) {
      std::fprintf(stderr, "demo portal server: not a port: %s\n", qPrintable(args.at(2)));
      return 2;
    }
    port = *asked;
  }
  // Checked before binding, so a mistyped folder exits with 2 and no port is left taken.
  if (!QFileInfo(folder).isDir()) {
    std::fprintf(stderr, "demo portal server: no such folder: %s\n", qPrintable(folder));
    return 2;
  }

  test_support::FixtureHttpServer server(port);
  if (!server.ok()) {
    std::fprintf(stderr, "demo portal server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  // Resolved against the current directory now, so a relative "demo/portals" becomes a full path.
  server.serve_folder(QFileInfo(folder).absoluteFilePath());
  std::printf("demo portals on %s/ from %s\n", server.origin().c_str(), qPrintable(folder));
  std::fflush(stdout);

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  // Wakes every 200 ms (0 s plus 200,000,000 ns) to check the flag; SIGINT or SIGTERM ends it with
  // exit code 0.
  while (!stop_requested) {
    struct timespec pause{0, 200 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return 0;
}
