/*
 * Trims a catalogue address and accepts it only as a valid absolute URL, else nullopt.
 */
#include "portal/tabs/portal_url.h"

namespace portal {

std::optional<QUrl> portal_url(const QString& adres) {
  const QString text = adres.trimmed();
  if (text.isEmpty()) return std::nullopt;
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  return url;
}

}  // namespace portal
