#pragma once
#include <QUrl>
#include <QtGlobal>
#include <map>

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

// A page that calls window.open in a loop must not flood the desktop with
// browser windows: each tab hands at most one pop-up a second to the system.
class PopupThrottle {
 public:
  static constexpr qint64 kIntervalMs = 1000;

  // True when the tab of insurer `id` may open a pop-up at `now_ms` (a
  // monotonic clock); the pop-up then counts as opened.
  bool allow(int id, qint64 now_ms);

 private:
  std::map<int, qint64> last_opened_;
};

}  // namespace portal
