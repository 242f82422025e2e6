#pragma once
#include <QString>
#include <optional>

namespace portal {

// The slot number a bridge tag names: the token after the first "_" of a tag
// beginning with "match" or "msg" ("msg_3_oc_12" -> 3, "match_2_mat_" -> 2).
// The token is read as plain decimal digits, as the bridge reads it; nullopt
// when the tag names no slot (other words, empty or non-numeric token).
std::optional<int> bridge_tag_slot(const QString& tag);

// A page may only write into its own tab's slot: a tag naming a slot other
// than `tab_slot` (0 = the tab's insurer has no slot) is dropped. A tag naming
// no slot passes; the bridge itself decides what such a message means.
bool bridge_message_allowed(const QString& tag, int tab_slot);

}  // namespace portal
