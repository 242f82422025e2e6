#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "platform/http_client.h"
#include "services/call_feedback.h"

namespace platform {
struct Installation;
}  // namespace platform

namespace services {

// Where the application server is and how long a call may take.
struct AppServerSettings {
  QString host;     // "host" or "host:port"; HTTPS, port 443 unless told
  QString ca_file;  // one more certificate authority to trust, beside the system's
  int connect_timeout_ms = 10000;
  int total_timeout_ms = 60000;
  // The longest replies taken: a time stamp is a number; the largest method
  // reply, an agency's whole invoice list, is some megabytes at most. A
  // longer reply is a failed call.
  qint64 max_timestamp_bytes = 64 * 1024;
  qint64 max_reply_bytes = 32 * 1024 * 1024;

  // The installation's "app_server_host" and "app_server_ca_file".
  static AppServerSettings from_installation(const platform::Installation& installation);
};

using QueryParams = QList<QPair<QString, QString>>;

struct ServerReply {
  // False when the server could not be reached or the method failed; the
  // agent has then been told, and `reply` is empty.
  bool reachable = false;
  QString reply;  // the response body, UTF-8
};

// Shown when the installation names no application server.
inline constexpr const char* kNoAppServerText =
    "Adres serwera aplikacji nie jest ustawiony (app_server_host w pliku instalacja.ini).";

// Calls to the maker's application server. Every call stands alone: it checks
// that the server answers, calls one method and returns its reply; nothing
// is kept between calls.
class AppServerClient {
 public:
  AppServerClient(platform::HttpClient& http, AppServerSettings settings, CallFeedback& feedback);

  // Checks that the server answers (GET "/root/Timestamp": status 200 with a
  // non-empty body), then calls "/root/<method>?<params>" (see
  // platform::query_encoded). The hourglass shows while it runs. When the
  // server does not answer, the certificate does not verify, the method call
  // fails on the way, answers with a status other than 200 or with a reply
  // longer than the settings allow, the agent sees
  // `failure_text` and the result is not reachable.
  ServerReply wywolaj_serwer(const QString& method, const QueryParams& params, const QString& failure_text);

  // False when the installation names no server: every call then only says so.
  bool configured() const { return !settings_.host.isEmpty(); }
  // A call made on a worker is abandoned when this flag is raised.
  void abandon_with(platform::CancelFlag cancel) { cancel_ = std::move(cancel); }
  const AppServerSettings& settings() const { return settings_; }
  // Where a caller that finds a reply unusable tells the agent so.
  CallFeedback& feedback() { return feedback_; }

 private:
  QString url(const QString& path, const QueryParams& params = {}) const;

  platform::HttpClient& http_;
  AppServerSettings settings_;
  CallFeedback& feedback_;
  platform::CancelFlag cancel_;
};

}  // namespace services
