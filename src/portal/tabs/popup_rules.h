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

enum class PopupPace {
  Open,          // hand it to the system; it counts as opened
  TooSoon,       // the tab opened one less than a second ago
  LimitReached,  // the tab has opened all it may in its life
};

// A page that calls window.open in a loop must not flood the desktop with
// browser windows: each tab hands at most one pop-up a second to the system,
// and no more than a handful in all while it lives.
class PopupThrottle {
 public:
  static constexpr qint64 kIntervalMs = 1000;
  static constexpr int kMaxPerTab = 5;

  // Whether the tab of insurer `id` may open a pop-up at `now_ms` (a
  // monotonic clock).
  PopupPace pace(int id, qint64 now_ms);
  // A new tab of insurer `id` starts with nothing opened.
  void forget(int id);

 private:
  struct Opened {
    qint64 last_ms = 0;
    int count = 0;
  };
  std::map<int, Opened> opened_;
};

}  // namespace portal
