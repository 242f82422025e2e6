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

}  // namespace portal
