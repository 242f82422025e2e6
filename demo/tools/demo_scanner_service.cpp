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
#include "support/scanner_queue_server.h"
#include "support/synthetic_certificate.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }

// A private car in the newer certificate layout.
QStringList private_car() {
  test_support::CertificateSample s;
  s.holder_full_name = QStringLiteral("WIŚNIEWSKA ZOFIA HELENA");
  s.holder_first_names = QStringLiteral("ZOFIA HELENA");
  s.holder_surname = QStringLiteral("WIŚNIEWSKA");
  s.holder_id_number = QStringLiteral("85042312345");
  s.holder_postcode = QStringLiteral("31-042");
  s.holder_town = QStringLiteral("KRAKÓW");
  s.registration_number = QStringLiteral("KR 7DEMO");
  s.make = QStringLiteral("ŠKODA");
  s.model = QStringLiteral("OCTAVIA");
  s.vin = QStringLiteral("TMBDEMO0000000001");
  s.capacity = QStringLiteral("1598,00");
  s.power = QStringLiteral("85,00");
  s.fuel = QStringLiteral("P/LPG");
  s.first_registration = QStringLiteral("2016-03-21");
  s.production_year = QStringLiteral("2015");
  return test_support::newer_layout_fields(s);
}

// A company's van in the older layout.
QStringList company_van() {
  test_support::CertificateSample s;
  s.holder_full_name = QStringLiteral("PRZEWOZY DEMO SP. Z O.O.");
  s.holder_id_number = QStringLiteral("012345678");
  s.holder_postcode = QStringLiteral("00-950");
  s.holder_town = QStringLiteral("WARSZAWA");
  s.holder_street = QStringLiteral("UL. TESTOWA");
  s.registration_number = QStringLiteral("WX 12345");
  s.make = QStringLiteral("FORD");
  s.model = QStringLiteral("TRANSIT");
  s.vin = QStringLiteral("WF0DEMO0000000002");
  s.capacity = QStringLiteral("1995,00");
  s.power = QStringLiteral("96,00");
  s.fuel = QStringLiteral("D");
  s.first_registration = QStringLiteral("2019-09-02");
  s.seats = QStringLiteral("3");
  s.kind = QStringLiteral("SAMOCHÓD CIĘŻAROWY");
  s.production_year = QStringLiteral("2019");
  return test_support::older_layout_fields(s);
}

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
  service.enqueue(device, test_support::certificate_code(private_car()));
  service.enqueue(device, test_support::certificate_code(company_van()));
  std::printf("demo scanner service on %s: 2 certificates queued for %s\n", qPrintable(service.host()),
              qPrintable(device));
  std::fflush(stdout);

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  while (!stop_requested) {
    const timespec pause{0, 200 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return 0;
}
