#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/http_client.h"
#include "scanning/exchange_line.h"
#include "scanning/scanner_service_settings.h"
#include "scanning/taken_entries.h"

namespace scanning {

// The program's side of the phone scanner service: plain-HTTP POSTs of
// encoded commands. Each call blocks until the service answers, the exchange
// fails or the time-out passes, and is never cut short before: the service
// applies a command when it finishes it, whoever still waits for the answer,
// so the next command must not reach it before this one has ended there. The
// scan dialog makes its calls on workers (a copy of the client each, sharing
// the HTTP client, the line of exchanges, which the callers take their turns
// in, and the record of entries taken). Payloads hold owners' personal data:
// nothing here logs a request or a reply.
class ScannerServiceClient {
 public:
  // `line`: the program's one line of exchanges with the service; `taken`:
  // the program's record of the queue entries taken into a quote. None gives
  // this client one of its own.
  ScannerServiceClient(std::shared_ptr<platform::HttpClient> http, ScannerServiceSettings settings,
                       std::shared_ptr<ExchangeLine> line = {}, std::shared_ptr<TakenEntries> taken = {});

  // Host and both masks are set; without them no request is ever sent.
  bool configured() const { return settings_.complete(); }

  // Posts `body` as it is (no field name, no URL encoding) to `path` and
  // returns the response body, whatever the status; "!" when no HTTP
  // exchange took place, the reply passed the settings' length limit or the
  // service is not configured.
  QByteArray post_scan_command(const QString& path, const QByteArray& body) const;

  // One command: the text in Windows-1250, encoded, posted to `path`; the
  // reply body read as Windows-1250 text ("!" as above).
  QString send_command(const QString& path, const QString& command) const;

  // A queue entry's payload back to the scanned code text.
  QString decode_payload(const QString& payload) const;

  const std::shared_ptr<ExchangeLine>& exchange_line() const { return line_; }
  const std::shared_ptr<TakenEntries>& taken_entries() const { return taken_; }

 private:
  std::shared_ptr<platform::HttpClient> http_;
  ScannerServiceSettings settings_;
  std::shared_ptr<ExchangeLine> line_;
  std::shared_ptr<TakenEntries> taken_;
};

}  // namespace scanning
