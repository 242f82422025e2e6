/*
 * Reads the scanner service's host and two codec masks from the installation values. A mask that
 * parse_mask_byte rejects stays empty, which leaves the settings incomplete, so the client sends
 * nothing.
 */
#include "scanning/scanner_service_settings.h"

#include "platform/installation.h"
#include "platform/decimal_digits.h"

namespace scanning {

std::optional<quint8> parse_mask_byte(const QString& text) {
  const QString t = text.trimmed();
  std::optional<int> value;
  if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
    bool ok = false;
    const QString digits = t.mid(2);
    // Hex takes one or two digits after "0x": "0xff" gives 255, while "0x" and "0x100" give
    // nothing.
    const int v = digits.isEmpty() || digits.size() > 2 ? -1 : digits.toInt(&ok, 16);
    if (ok) value = v;
  } else if (!t.startsWith(u'+') && !t.startsWith(u'-')) {
    value = platform::strict_int(t);
  }
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<quint8>(*value);
}

ScannerServiceSettings scanner_service_settings(const platform::Installation& installation) {
  ScannerServiceSettings settings;
  settings.host = installation.value(QString::fromLatin1(platform::kScannerServiceHostKey)).trimmed();
  settings.request_mask = parse_mask_byte(installation.value(QString::fromLatin1(platform::kScanRequestMaskKey)));
  settings.reply_mask = parse_mask_byte(installation.value(QString::fromLatin1(platform::kScanReplyMaskKey)));
  return settings;
}

}  // namespace scanning
