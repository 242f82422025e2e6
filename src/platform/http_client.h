#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

namespace platform {

// Set by whoever may give up on an exchange (a closing window); the exchange
// then ends within a fraction of a second as a failure.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The largest body kept in memory when the caller names no limit of its own.
inline constexpr qint64 kDefaultMaxBodyBytes = 16 * 1024 * 1024;

// One blocking HTTP(S) exchange. The client runs no event loop and starts no
// thread: a call the agent asked for may run where it is asked, behind the
// hourglass; one the agent did not ask for runs on a worker (http_worker.h).
// No exchange ever goes through a proxy, whatever the environment says.
struct HttpRequest {
  QByteArray method = "GET";
  QString url;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // Certificates are always verified against the system's authorities; this
  // adds one more authority file to trust (a private deployment, the demo).
  QString extra_ca_file;
  int connect_timeout_ms = 10000;
  int total_timeout_ms = 60000;
  // Where the body goes when it should not be kept in memory (a download).
  QIODevice* sink = nullptr;
  // Called as bytes arrive; returning false cuts the exchange short.
  std::function<bool(qint64 received, qint64 total)> progress;
  // A body kept in memory that grows past this is cut off and the exchange
  // fails (`too_large`): nothing unbounded ever reaches a parser. A sink
  // takes any length.
  qint64 max_body_bytes = kDefaultMaxBodyBytes;
  // When set and raised, the exchange is abandoned.
  CancelFlag cancel;
};

struct HttpReply {
  // False when no complete HTTP exchange took place: no connection, a
  // certificate that does not verify, a time-out, a reset, a cut-short body.
  bool completed = false;
  int status = 0;
  QByteArray body;  // empty when the request had a sink
  QString error;    // why the exchange did not complete, for logs and tests
  bool too_large = false;  // the body passed the request's max_body_bytes

  bool ok() const { return completed && status == 200; }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpReply send(const HttpRequest& request) = 0;
};

// The real client, on libcurl.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  HttpReply send(const HttpRequest& request) override;
};

// One name or value of a query: the UTF-8 bytes, with letters, digits and
// "-", ".", "_", "~" kept, a blank as "+" and every other byte as "%" and
// two upper-case hexadecimal digits ("ł" is "%C5%82").
QString query_encoded(const QString& value);

// Builds "scheme://host[:port]/path?query" from a host setting that may carry
// a port ("host" or "host:port"), with the query's names and values encoded
// by query_encoded. Returns an empty text when the host is empty.
QString service_url(const QString& scheme, const QString& host, const QString& path,
                    const QList<QPair<QString, QString>>& query = {});

}  // namespace platform
