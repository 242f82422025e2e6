/*
 * Decides what becomes of a cancelled pop-up, and limits per tab id how many pop-ups reach the
 * system.
 */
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

// Example: calls at 0 and 500 ms give Open, then TooSoon; a refused call neither counts nor moves
// last_ms, so 1000 ms opens again.
PopupPace PopupThrottle::pace(int id, qint64 now_ms) {
  const auto it = opened_.find(id);
  if (it != opened_.end()) {
    if (it->second.count >= kMaxPerTab) return PopupPace::LimitReached;
    if (now_ms - it->second.last_ms < kIntervalMs) return PopupPace::TooSoon;
  }
  Opened& tab = opened_[id];
  tab.last_ms = now_ms;
  ++tab.count;
  return PopupPace::Open;
}

void PopupThrottle::forget(int id) { opened_.erase(id); }

}  // namespace portal
