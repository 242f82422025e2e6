#include "portal/run/bridge_sender_check.h"

#include "portal/run/bridge_messages.h"

namespace portal {

// The bridge's own tag reading decides which slot a tag names, so a tag can
// never pass this check under one reading and be applied under another.
std::optional<int> bridge_tag_slot(const QString& tag) { return parse_bridge_tag(tag).n; }

bool bridge_message_allowed(const QString& tag, int tab_slot) {
  const std::optional<int> named = bridge_tag_slot(tag);
  if (!named) return true;
  return tab_slot > 0 && *named == tab_slot;
}

}  // namespace portal
