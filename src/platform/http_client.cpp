/*
 * Performs one HTTP exchange per send call on its own libcurl easy handle. A Transfer ties the
 * request to the body and progress callbacks, which stream the reply into the request's sink or
 * collect it up to max_body_bytes, and record why they stopped curl. perform drives the handle,
 * using a multi handle when a cancel flag is given so the flag is polled, and send maps the
 * outcome and flags into an HttpReply. curl's global setup runs once, when the first client is
 * built.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <QIODevice>
#include <QUrl>
#include <mutex>

namespace platform {

namespace {

// Lives on send's stack for one exchange; the flags let send name the cause when curl only reports
// a write error.
struct Transfer {
  const HttpRequest* request = nullptr;
  QByteArray body;
  bool sink_failed = false;
  bool too_large = false;
};

// How often a waiting exchange looks at its cancel flag.
constexpr int kCancelPollMs = 20;

bool cancelled(const HttpRequest& request) { return request.cancel && request.cancel->load(); }

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->request->sink) {
    // A short write to the sink stops the transfer; the sink has no size cap here.
    if (transfer->request->sink->write(data, static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
      transfer->sink_failed = true;
      return 0;  // makes curl stop with a write error
    }
  } else {
    // The cap is checked before appending: with a 1000-byte cap, 900 bytes collected and a
    // 200-byte chunk, none of the chunk is kept and the transfer stops.
    if (static_cast<qint64>(transfer->body.size()) + static_cast<qint64>(bytes) > transfer->request->max_body_bytes) {
      transfer->too_large = true;
      return 0;
    }
    transfer->body.append(data, static_cast<qsizetype>(bytes));
  }
  return bytes;
}

int on_progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  // A non-zero return aborts the transfer; a raised cancel flag wins over the progress callback,
  // whose false also aborts it.
  if (cancelled(*transfer->request)) return 1;
  if (!transfer->request->progress) return 0;
  return transfer->request->progress(static_cast<qint64>(received), static_cast<qint64>(total)) ? 0 : 1;
}

// Runs the transfer on a multi handle so that a raised cancel flag is seen
// within kCancelPollMs even while the peer stays silent (the progress
// callback alone may wait a second between calls).
CURLcode perform(CURL* curl, const HttpRequest& request) {
  // Without a cancel flag nothing needs polling, so the plain blocking call is used.
  if (!request.cancel) return curl_easy_perform(curl);
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, curl);
  // Starts as an abort, so a flag raised before or during the loop ends with this code.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!cancelled(request)) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      result = CURLE_FAILED_INIT;
      // The handle's own result is taken from curl's done messages; when none is found the failure
      // code set above stands.
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) result = message->data.result;
      break;
    }
    // Waits for socket activity at most kCancelPollMs before the flag is checked again.
    curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr);
  }
  // The easy handle is detached before the multi handle is freed, so send can still read its
  // status and clean it up.
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return result;
}

void global_init_once() {
  static std::once_flag once;
  // call_once runs the global setup once even when clients are built on several threads.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The servers we talk to read queries the way HTML forms send them: a blank
// is "+", and "+" itself must therefore be escaped (toPercentEncoding does).
QString query_encoded(const QString& value) {
  // The blank is left unescaped and then turned into +, while a literal + becomes %2B: "a b+c"
  // gives "a+b%2Bc".
  QByteArray encoded = QUrl::toPercentEncoding(value, " ");
  encoded.replace(' ', '+');
  return QString::fromLatin1(encoded);
}

CurlHttpClient::CurlHttpClient() { global_init_once(); }

HttpReply CurlHttpClient::send(const HttpRequest& request) {
  HttpReply reply;
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = QStringLiteral("the HTTP client could not start");
    return reply;
  }
  Transfer transfer;
  transfer.request = &request;
  const QByteArray url = request.url.toUtf8();
  const QByteArray ca_file = request.extra_ca_file.toLocal8Bit();
  curl_slist* headers = nullptr;
  // Each header is sent as "name: value"; the list is freed after the transfer.
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).constData());

  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, as it requires when used from threads other
  // than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Never a proxy: http_proxy, https_proxy, ALL_PROXY and the like in the
  // environment would otherwise route the agency's data through a stranger.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  // An empty proxy alone does not cover every case, so every host is also listed as one to reach
  // without a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout_ms));
  // The total timeout bounds the whole exchange, the connect time included.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout_ms));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca_file.isEmpty()) {
    // The system's authorities stay trusted; the extra file is added to them.
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.constData());
    curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // POSTFIELDS does not copy the body; it is read from request, which stays valid until send
  // returns.
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  } else if (request.method != "GET") {
    // Methods other than GET and POST only replace the method name; no body is attached.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
  }

  const CURLcode code = perform(curl, request);
  long status = 0;
  // Read before the handle is freed; 0 when no response arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  reply.status = static_cast<int>(status);
  // too_large and sink_failed are tested before the curl text, because curl reports either stop
  // only as a write error; the status is kept even on failure.
  if (code != CURLE_OK) {
    reply.too_large = transfer.too_large;
    if (transfer.too_large)
      reply.error = QStringLiteral("the reply is longer than %1 bytes").arg(request.max_body_bytes);
    else if (transfer.sink_failed)
      reply.error = QStringLiteral("the received data could not be written");
    else if (cancelled(request))
      reply.error = QStringLiteral("abandoned");
    else
      reply.error = QString::fromUtf8(curl_easy_strerror(code));
    return reply;
  }
  reply.completed = true;
  // The body is handed over only for a completed transfer; with a sink it is empty.
  reply.body = std::move(transfer.body);
  return reply;
}

QString service_url(const QString& scheme, const QString& host, const QString& path,
                    const QList<QPair<QString, QString>>& query) {
  const QString trimmed = host.trimmed();
  // A blank host yields an empty URL rather than one without a host.
  if (trimmed.isEmpty()) return {};
  QString url = scheme + QStringLiteral("://") + trimmed + path;
  QChar separator = u'?';
  for (const auto& [name, value] : query) {
    // Names and values are encoded, the path is not; pairs ("a","1") and ("b","x y") give
    // "?a=1&b=x+y".
    url += separator + query_encoded(name) + u'=' + query_encoded(value);
    separator = u'&';
  }
  return url;
}

}  // namespace platform
