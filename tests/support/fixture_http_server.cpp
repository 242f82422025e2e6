#include "support/fixture_http_server.h"

#include <httplib.h>

#include <QDir>
#include <chrono>
#include <QFile>
#include <QFileInfo>

namespace test_support {

namespace {

// Picks the type by file suffix, case-insensitively ("INDEX.HTML" gives text/html); unknown
// suffixes fall back to raw bytes.
std::string content_type_for(const QString& file) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == "html" || suffix == "htm") return "text/html; charset=utf-8";
  if (suffix == "js") return "text/javascript; charset=utf-8";
  if (suffix == "css") return "text/css; charset=utf-8";
  if (suffix == "json") return "application/json; charset=utf-8";
  if (suffix == "png") return "image/png";
  if (suffix == "svg") return "image/svg+xml";
  if (suffix == "txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

FixtureHttpServer::FixtureHttpServer(int port) : server_(std::make_unique<httplib::Server>()) { start(port); }

FixtureHttpServer::FixtureHttpServer(const Tls& tls, int port)
    : server_(std::make_unique<httplib::SSLServer>(QFile::encodeName(tls.certificate_file).constData(),
                                                   QFile::encodeName(tls.key_file).constData())),
      tls_(true) {
  // If the certificate or key cannot be loaded, the server is never started and port_ stays -1, so
  // ok() is false.
  if (server_->is_valid()) start(port);
}

void FixtureHttpServer::start(int port) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { dispatch(request, response); };
  // One catch-all pattern per method, so routing by exact path happens in dispatch, not in
  // httplib.
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    // A fixed port that cannot be bound gives -1, which ok() reports as failure.
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  // The socket already listens, so clients may connect at once; the wait is
  // for stop(), which does nothing to a server whose loop has not begun.
  if (port_ > 0) {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The wait is bounded at about 5000 one-millisecond sleeps, so a loop that never starts cannot
    // hang the test.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FixtureHttpServer::~FixtureHttpServer() {
  // Stops first so the listening loop returns, then joins; when no thread was started, there is
  // nothing to join.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

QUrl FixtureHttpServer::url(const std::string& path) const {
  return QUrl(QString::fromStdString(origin() + path));
}

std::string FixtureHttpServer::origin() const {
  // The scheme follows how the server was built; after a failed bind the port shows as -1.
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

QString FixtureHttpServer::host_and_port() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

void FixtureHttpServer::route(const std::string& path, Reply reply) {
  // The reply is captured by value, so the caller's Reply need not outlive the route.
  route_handler(path, [reply](const httplib::Request&, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.content_type);
  });
}

void FixtureHttpServer::route_handler(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second route for the same path replaces the first.
  routes_[path] = std::move(handler);
}

void FixtureHttpServer::serve_folder(const QString& root) {
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = root;
}

int FixtureHttpServer::hits(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

std::string FixtureHttpServer::last_header(const std::string& path, const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = last_headers_.find(path);
  if (it == last_headers_.end()) return std::string();
  for (const auto& [key, value] : it->second) {
    // Names compare case-insensitively, so "content-type" finds "Content-Type"; with a repeated
    // header, whichever one the multimap yields first is returned.
    if (QString::fromStdString(key).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return value;
  }
  return std::string();
}

QString FixtureHttpServer::resolve_in_folder(const QString& root, const std::string& url_path) {
  const QString decoded = QString::fromStdString(url_path);
  // Relative paths, embedded NULs and backslashes are turned away before the file system is
  // touched.
  if (!decoded.startsWith('/') || decoded.contains(QChar(0)) || decoded.contains('\\')) return QString();
  const QString base = QFileInfo(root).canonicalFilePath();
  // A root that does not exist resolves to nothing, so every path then gets 404.
  if (base.isEmpty()) return QString();
  QString candidate = QDir::cleanPath(base + decoded);
  // A folder path, "/" included, means its index.html.
  if (QFileInfo(candidate).isDir()) candidate = QDir(candidate).filePath("index.html");
  // Resolved through links too, so nothing outside the folder is reachable.
  const QString real = QFileInfo(candidate).canonicalFilePath();
  if (real.isEmpty() || !QFileInfo(real).isFile()) return QString();
  // The separator after base keeps a sibling such as "<base>-other" from passing as inside the
  // folder.
  if (!real.startsWith(base + '/')) return QString();
  return real;
}

void FixtureHttpServer::dispatch(const httplib::Request& request, httplib::Response& response) {
  Handler handler;
  QString folder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counting and header capture come before routing, so requests that end in 404 still show in
    // hits and last_header.
    ++hits_[request.path];
    auto& headers = last_headers_[request.path];
    // Only the latest request's headers are kept for each path.
    headers.clear();
    for (const auto& [name, value] : request.headers) headers.emplace(name, value);
    auto it = routes_.find(request.path);
    if (it != routes_.end()) handler = it->second;
    folder = folder_;
  }
  // The copied handler runs outside the lock, so it may call route, hits or other locked methods
  // without deadlocking.
  if (handler) {
    handler(request, response);
    return;
  }
  if (!folder.isEmpty()) {
    const QString file = resolve_in_folder(folder, request.path);
    QFile in(file);
    // A file that resolves but cannot be opened also falls through to 404.
    if (!file.isEmpty() && in.open(QIODevice::ReadOnly)) {
      const QByteArray body = in.readAll();
      response.status = 200;
      response.set_content(body.constData(), static_cast<size_t>(body.size()), content_type_for(file));
      return;
    }
  }
  response.status = 404;
  response.set_content("not found", "text/plain");
}

}  // namespace test_support
