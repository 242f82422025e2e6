/*
 * Sends encoded commands to the scanner service over plain HTTP and turns replies back into text.
 * send_command converts the text to Windows-1250, encodes it with the request mask and hands it to
 * post_scan_command, which builds the POST from the settings; decode_payload runs the reverse path
 * with the reply mask. The exchange line and the taken-entries record are only held here, for the
 * client's copies to share.
 */
#include "scanning/scanner_service_client.h"

#include "data/text_routines.h"
#include "platform/http_client.h"
#include "scanning/scan_codec.h"
#include "scanning/scan_commands.h"

namespace scanning {

// An empty line or record is replaced by a fresh one, so exchange_line() and taken_entries() never
// return null.
ScannerServiceClient::ScannerServiceClient(std::shared_ptr<platform::HttpClient> http, ScannerServiceSettings settings,
                                           std::shared_ptr<ExchangeLine> line, std::shared_ptr<TakenEntries> taken)
    : http_(std::move(http)),
      settings_(std::move(settings)),
      line_(line ? std::move(line) : std::make_shared<ExchangeLine>()),
      taken_(taken ? std::move(taken) : std::make_shared<TakenEntries>()) {}

QByteArray ScannerServiceClient::post_scan_command(const QString& path, const QByteArray& body) const {
  if (!configured() || !http_) return QByteArray(kFailureMarker);
  platform::HttpRequest request;
  request.method = "POST";
  request.url = platform::service_url(QStringLiteral("http"), settings_.host, path);
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  request.body = body;
  request.connect_timeout_ms = settings_.connect_timeout_ms;
  request.total_timeout_ms = settings_.total_timeout_ms;
  request.max_body_bytes = settings_.max_reply_bytes;
  const platform::HttpReply reply = http_->send(request);
  // An exchange the HTTP client did not complete gives the marker. The status is never looked at,
  // so an error page's body comes back as the reply.
  if (!reply.completed) return QByteArray(kFailureMarker);
  return reply.body;
}

QString ScannerServiceClient::send_command(const QString& path, const QString& command) const {
  if (!configured()) return QString::fromLatin1(kFailureMarker);
  // configured() is checked first, so both masks are set before they are dereferenced.
  const QByteArray body = encode_scan_command(text_to_cp1250(command), *settings_.request_mask);
  return stream_to_text(post_scan_command(path, body));
}

QString ScannerServiceClient::decode_payload(const QString& payload) const {
  if (!configured()) return QString();
  return stream_to_text(decode_scan_reply(text_to_cp1250(payload), *settings_.reply_mask));
}

}  // namespace scanning
