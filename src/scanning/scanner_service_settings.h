#pragma once
#include <QString>
#include <optional>

namespace platform {
struct Installation;
}

namespace scanning {

// Where the scanner service is and the two bytes of its codec, all values of
// the installation ("scanner_service_host", "scan_request_mask",
// "scan_reply_mask").
struct ScannerServiceSettings {
  QString host;  // "host" or "host:port"; plain HTTP
  std::optional<quint8> request_mask;
  std::optional<quint8> reply_mask;
  // The service answers at once or not at all; a call blocks the dialog for
  // at most this long.
  int connect_timeout_ms = 90000;
  int total_timeout_ms = 90000;
  // A reply longer than this is no reply of the service (a queue of a few
  // scans is some kilobytes) and reads as a failed exchange.
  qint64 max_reply_bytes = 2 * 1024 * 1024;

  bool complete() const { return !host.trimmed().isEmpty() && request_mask && reply_mask; }
};

// A mask as the installation file writes it: 0..255, decimal or "0x" hex.
std::optional<quint8> parse_mask_byte(const QString& text);

ScannerServiceSettings scanner_service_settings(const platform::Installation& installation);

}  // namespace scanning
