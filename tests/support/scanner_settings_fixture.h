#pragma once
// What a test's scanner client is set to: the codec masks the local stand-in
// of the scanner service is started with, and short time-outs.
#include <QString>

#include "scanning/scanner_service_settings.h"

namespace test_support {

constexpr quint8 kScanRequestMask = 0xC0;
constexpr quint8 kScanReplyMask = 0xD1;

inline scanning::ScannerServiceSettings scanner_settings_for(const QString& host) {
  scanning::ScannerServiceSettings s;
  s.host = host;
  s.request_mask = kScanRequestMask;
  s.reply_mask = kScanReplyMask;
  s.connect_timeout_ms = 5000;
  s.total_timeout_ms = 10000;
  return s;
}

}  // namespace test_support
