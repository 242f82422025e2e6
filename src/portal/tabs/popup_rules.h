#pragma once
#include <QUrl>

namespace portal {

enum class PopupAction {
  Swallow,          // the script's own document click asked for exactly this pop-up to vanish
  OpenExternally,   // hand the address to the system's default browser
  Refuse,           // not an http/https address: never handed to the system
};

// What becomes of a pop-up (new window, tab, background tab or dialog) that the
// browser cancelled. `nopopup_was_set` is the slot's flag, already cleared by
// the caller; a tab without a slot counts as a flag that is not set.
PopupAction popup_action(bool nopopup_was_set, const QUrl& target);

}  // namespace portal
