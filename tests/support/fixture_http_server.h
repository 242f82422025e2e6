#pragma once
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace test_support {

// A local HTTP server for tests and the demo: 127.0.0.1 only, an ephemeral
// port unless one is asked for, its own thread. Routes are exact paths
// (without the query); every request is counted per path and its headers are
// kept, so tests can ask what the browser sent.
class FixtureHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string content_type = "text/html; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
  };
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // PEM files that make the server speak HTTPS.
  struct Tls {
    QString certificate_file;
    QString key_file;
  };

  // `port` 0 = any free port. Check `ok()` when asking for a fixed port, or
  // when the certificate files may be unusable.
  explicit FixtureHttpServer(int port = 0);
  explicit FixtureHttpServer(const Tls& tls, int port = 0);
  ~FixtureHttpServer();
  FixtureHttpServer(const FixtureHttpServer&) = delete;
  FixtureHttpServer& operator=(const FixtureHttpServer&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  // http://127.0.0.1:<port><path> (https:// for a TLS server)
  QUrl url(const std::string& path) const;
  // "127.0.0.1:<port>", as a host setting of the installation names it.
  QString host_and_port() const;
  std::string origin() const;

  void route(const std::string& path, Reply reply);
  void route_html(const std::string& path, const std::string& html) { route(path, Reply{200, "text/html; charset=utf-8", {}, html}); }
  // Full control: the handler fills the response (chunked or slow bodies).
  void route_handler(const std::string& path, Handler handler);
  // Serves the files below `root` for every path that has no route. Paths that
  // would leave the folder (also through links) get 404.
  void serve_folder(const QString& root);

  int hits(const std::string& path) const;
  // A header of the last request for `path` ("" when none).
  std::string last_header(const std::string& path, const std::string& name) const;

  // The file below `root` that `url_path` (already percent-decoded) names, or "" when it names none or
  // would leave the folder. "/" and folder paths mean their "index.html".
  static QString resolve_in_folder(const QString& root, const std::string& url_path);

 private:
  void start(int port);
  void dispatch(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  bool tls_ = false;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::multimap<std::string, std::string>> last_headers_;
  QString folder_;
};

}  // namespace test_support
