#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/monotonic_clock.h"

struct SlotTable;
class SlotTimer;

// The refresh button `btn_refr` ("Odśwież wyniki obliczeń"): after the agent
// has changed something by hand in the portals, every premium is read again
// from the element it came from, and one second later all results are
// written anew.
namespace portal {

class InsurerTabs;
class ResultsView;

inline constexpr int kRewriteDelayMs = 1000;

// "msg_<n>_woc_<id>", "msg_<n>_w2oc_<id>", "msg_<n>_w3oc_<id>" for variant 1, 2, 3.
QString refresh_tag(int variant, int slot, int id);
// Reads the element's text and sends it back under `tag`. An element that is
// gone makes the code fail in the page: no answer, the old premium stays.
QString refresh_script(const QString& selector, const QString& tag);

struct RefreshRead {
  int slot = 0;
  int id = 0;
  QString code;
  int variant = 1;
};

// For slots 1..ile_aa in order, each non-empty selector in the order of the
// variants; slots whose browser is gone are skipped.
std::vector<RefreshRead> refresh_plan(const SlotTable& table, const std::function<bool(int id)>& has_browser);

// Writes the result of every slot 1..ile_aa in order (`wstaw_kwota_oc`).
void rewrite_all(SlotTable& table, InsurerTabs& tabs, ResultsView& view);

// `btn_refrClick` and `Timer_wpisz_oc` with its handler.
class PremiumRefresh {
 public:
  PremiumRefresh(SlotTable& table, InsurerTabs& tabs, ResultsView& view);
  ~PremiumRefresh();
  PremiumRefresh(const PremiumRefresh&) = delete;
  PremiumRefresh& operator=(const PremiumRefresh&) = delete;

  // Hourglass, the reading scripts, then the timer on. A second press within
  // the second does not restart it.
  void btn_refrClick();
  // Timer off, every result written again, cursor back; but while readings
  // sent by the refresh are still unanswered, the writing waits for them (up
  // to read_wait_ms more), as a script's end does: the page may answer
  // later than the second on a busy machine. Slots still without an answer
  // then are marked `refresh_overdue`: their answers are written as they come.
  void Timer_wpisz_ocTimer();
  // A refresh reading was answered: a held writing goes on at the next turn
  // once every reading is in.
  void answer_came();
  bool holding() const { return holding_; }

  int read_wait_ms = 10000;
  // The clock that bound is measured on, in milliseconds.
  std::function<qint64()> now_ms = platform::monotonic_ms;

  SlotTimer& Timer_wpisz_oc() { return *timer_; }

 private:
  SlotTable& table_;
  InsurerTabs& tabs_;
  ResultsView& view_;
  std::unique_ptr<SlotTimer> timer_;
  bool holding_ = false;
  qint64 hold_until_ms_ = 0;
};

}  // namespace portal
