#include "portal/tabs/popup_rules.h"

namespace portal {

PopupAction popup_action(bool nopopup_was_set, const QUrl& target) {
  if (nopopup_was_set) return PopupAction::Swallow;
  const QString scheme = target.scheme().toLower();
  if (target.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
    return PopupAction::OpenExternally;
  }
  return PopupAction::Refuse;
}

bool PopupThrottle::allow(int id, qint64 now_ms) {
  const auto it = last_opened_.find(id);
  if (it != last_opened_.end() && now_ms - it->second < kIntervalMs) return false;
  last_opened_[id] = now_ms;
  return true;
}

}  // namespace portal
