// Stands in for the phone scanner service on 127.0.0.1 for `./run`: the
// program's scan button logs the demo phone in, reads its queue and finds two
// invented registration certificates waiting, one per scan.
//   velmaro_demo_scanner_service [port] [request mask] [reply mask] [device]
//   (defaults: 8766 0xC0 0xD1 DEMOSKAN01; masks as in instalacja.ini)
// Nothing it receives or sends is printed: in real use it is personal data.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/decimal_digits.h"
#include "scanning/scan_commands.h"
#include "scanning/scanner_service_settings.h"
#include "support/demo_certificates.h"
#include "support/scanner_queue_server.h"
#include "support/synthetic_certificate.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }

std::optional<quint8> mask_argument(const QStringList& args, int at, quint8 fallback) {
  if (args.size() <= at) return fallback;
  return scanning::parse_mask_byte(args.at(at));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  int port = 8766;
  if (args.size() > 1) {
    const std::optional<int> asked = platform::strict_int(args.at(1));
    if (!asked || *asked <= 0 || *asked > 65535) {
      std::fprintf(stderr, "demo scanner service: not a port: %s\n", qPrintable(args.at(1)));
      return 2;
    }
    port = *asked;
  }
  const std::optional<quint8> request_mask = mask_argument(args, 2, 0xC0);
  const std::optional<quint8> reply_mask = mask_argument(args, 3, 0xD1);
  if (!request_mask || !reply_mask) {
    std::fprintf(stderr, "demo scanner service: a mask is 0..255 (decimal or 0x hex)\n");
    return 2;
  }
  const QString device = args.size() > 4 ? args.at(4) : QStringLiteral("DEMOSKAN01");
  if (!scanning::is_acceptable_device_id(device)) {
    std::fprintf(stderr, "demo scanner service: a device identifier is ASCII letters and digits\n");
    return 2;
  }

  test_support::ScannerQueueServer service(*request_mask, *reply_mask, port);
  if (!service.ok()) {
    std::fprintf(stderr, "demo scanner service: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  const QList<QStringList> certificates = test_support::demo_certificate_fields();
  for (const QStringList& fields : certificates) service.enqueue(device, test_support::certificate_code(fields));
  std::printf("demo scanner service on %s: %d certificates queued for %s\n", qPrintable(service.host()),
              int(certificates.size()), qPrintable(device));
  std::fflush(stdout);

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  while (!stop_requested) {
    const timespec pause{0, 200 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return 0;
}
