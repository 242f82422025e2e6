#include "services/app_server_client.h"

#include "platform/http_client.h"
#include "platform/installation.h"

namespace services {

AppServerSettings AppServerSettings::from_installation(const platform::Installation& installation) {
  AppServerSettings settings;
  settings.host = installation.value(QString::fromLatin1(platform::kAppServerHostKey)).trimmed();
  settings.ca_file = installation.value(QString::fromLatin1(platform::kAppServerCaFileKey)).trimmed();
  return settings;
}

AppServerClient::AppServerClient(platform::HttpClient& http, AppServerSettings settings, CallFeedback& feedback)
    : http_(http), settings_(std::move(settings)), feedback_(feedback) {}

QString AppServerClient::url(const QString& path, const QueryParams& params) const {
  return platform::service_url(QStringLiteral("https"), settings_.host, path, params);
}

ServerReply AppServerClient::wywolaj_serwer(const QString& method, const QueryParams& params,
                                            const QString& failure_text) {
  if (!configured()) {
    feedback_.show_failure(QString::fromUtf8(kNoAppServerText));
    return {};
  }
  platform::HttpRequest request;
  request.extra_ca_file = settings_.ca_file;
  request.connect_timeout_ms = settings_.connect_timeout_ms;
  request.total_timeout_ms = settings_.total_timeout_ms;
  request.cancel = cancel_;

  bool answered = false;
  platform::HttpReply reply;
  {
    const BusyScope busy(feedback_);
    // The time stamp only proves that the server is there; its value is not used.
    request.url = url(QStringLiteral("/root/Timestamp"));
    request.max_body_bytes = settings_.max_timestamp_bytes;
    const platform::HttpReply stamp = http_.send(request);
    if (stamp.ok() && !stamp.body.isEmpty()) {
      request.url = url(QStringLiteral("/root/") + method, params);
      request.max_body_bytes = settings_.max_reply_bytes;
      reply = http_.send(request);
      answered = reply.ok();
    }
  }
  // An error page or a cut-off answer is not the method's reply: reading it
  // as one would show an empty list, or store a piece of HTML as data.
  if (!answered) {
    feedback_.show_failure(failure_text);
    return {};
  }
  return {true, QString::fromUtf8(reply.body)};
}

}  // namespace services
