// A stand-in for the maker's application server, for `./run` and for trying
// the program by hand: HTTPS on 127.0.0.1 with a certificate of a private
// authority, the methods "fakt" (the demo invoices), "nip" and "aztec_umowa",
// the time stamp that tells the program it is there; beside it, on plain
// HTTP as the product's web site serves them, the update pages offering no
// newer version.
//   velmaro_demo_app_server <certificate.pem> <key.pem> [port] [invoices folder] [update port]
//   (defaults: port 8767, demo/app_server, update port 8768)
// The invoices folder holds "faktury.json" (the list; "dok_file" names each
// invoice's RTF document beside it).
#include <httplib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/decimal_digits.h"
#include "support/fixture_http_server.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }

// The invoice list as the server's framework writes a table: an array of
// objects, the documents inline.
std::optional<std::string> load_invoices(const QString& folder) {
  QFile index(QDir(folder).filePath(QStringLiteral("faktury.json")));
  if (!index.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = index.readAll();
  nlohmann::ordered_json list = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd(), nullptr, false);
  if (!list.is_array()) return std::nullopt;
  for (auto& invoice : list) {
    if (!invoice.is_object() || !invoice.contains("dok_file") || !invoice["dok_file"].is_string()) return std::nullopt;
    const QString name = QString::fromStdString(invoice["dok_file"].get<std::string>());
    QFile document(QDir(folder).filePath(QFileInfo(name).fileName()));
    if (!document.open(QIODevice::ReadOnly)) return std::nullopt;
    invoice.erase("dok_file");
    // RTF files are 7-bit text; anything else is taken as UTF-8.
    invoice["dok"] = document.readAll().toStdString();
  }
  return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: velmaro_demo_app_server <certificate.pem> <key.pem> [port] [invoices folder] [update port]\n");
    return 2;
  }
  const auto port_argument = [&args](int index, int fallback) -> std::optional<int> {
    if (args.size() <= index) return fallback;
    const std::optional<int> asked = platform::strict_int(args.at(index));
    if (!asked || *asked <= 0 || *asked > 65535) {
      std::fprintf(stderr, "demo application server: not a port: %s\n", qPrintable(args.at(index)));
      return std::nullopt;
    }
    return asked;
  };
  const std::optional<int> port = port_argument(3, 8767);
  const std::optional<int> update_port = port_argument(5, 8768);
  if (!port || !update_port) return 2;
  const QString folder = args.size() > 4 ? args.at(4) : QStringLiteral("demo/app_server");
  const std::optional<std::string> invoices = load_invoices(folder);
  if (!invoices) {
    std::fprintf(stderr, "demo application server: no usable invoices in %s\n", qPrintable(folder));
    return 2;
  }

  test_support::FixtureHttpServer server({args.at(1), args.at(2)}, *port);
  if (!server.ok()) {
    std::fprintf(stderr, "demo application server: cannot listen on 127.0.0.1:%d with the given certificate\n", *port);
    return 1;
  }
  test_support::FixtureHttpServer update_site(*update_port);
  if (!update_site.ok()) {
    std::fprintf(stderr, "demo application server: cannot listen on 127.0.0.1:%d for the update pages\n", *update_port);
    return 1;
  }

  server.route_handler("/root/Timestamp", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::to_string(QDateTime::currentSecsSinceEpoch()), "text/plain");
  });
  // Every customer number but an empty one is the demo agency.
  server.route_handler("/root/fakt", [&invoices](const httplib::Request& request, httplib::Response& response) {
    const bool known = !request.get_param_value("nr").empty();
    response.set_content(known ? *invoices : std::string("[]"), "application/json; charset=utf-8");
  });
  server.route_handler("/root/nip", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"nip":"5250001009"})", "application/json; charset=utf-8");
  });
  server.route_handler("/root/aztec_umowa", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("OK", "text/plain");
  });
  // The update page: the version the program already has, so nothing is offered.
  update_site.route_handler("/news_velmaro.php", [](const httplib::Request& request, httplib::Response& response) {
    const std::string major = request.get_param_value("ver");
    const bool digits = !major.empty() && major.size() < 6 &&
                        major.find_first_not_of("0123456789") == std::string::npos;
    response.set_content((digits ? major : std::string("0")) + ".0.0.0|", "text/plain");
  });

  std::printf("demo application server on %s/ with the invoices of %s, update pages on %s/\n", server.origin().c_str(),
              qPrintable(folder), update_site.origin().c_str());
  std::fflush(stdout);

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  while (!stop_requested) {
    struct timespec pause{0, 200 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return 0;
}
