#include "portal/run/refresh.h"

#include "portal/insurer_tabs.h"
#include "portal/run/bridge_messages.h"
#include "portal/script/page_commands.h"
#include "portal/run/premiums.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"

namespace portal {

QString refresh_tag(int variant, int slot, int id) {
  const char* kind = variant == 3 ? "w3oc" : variant == 2 ? "w2oc" : "woc";
  return msg_tag(slot, QLatin1String(kind), QString::number(id));
}

QString refresh_script(const QString& selector, const QString& tag) {
  // The same reading code as the script's own premium commands, under the refresh's tag.
  return page_commands::skladka_oc(selector, tag).value(0);
}

std::vector<RefreshRead> refresh_plan(const SlotTable& table, const std::function<bool(int id)>& has_browser) {
  std::vector<RefreshRead> plan;
  const int last = std::min(table.ile_aa, kMaxSlots);
  for (int n = 1; n <= last; ++n) {
    const aa_rec& slot = table.aa[n];
    const QString selectors[] = {slot.skladka_oc, slot.skladka2_oc, slot.skladka3_oc};
    for (int variant = 1; variant <= 3; ++variant) {
      const QString& selector = selectors[variant - 1];
      if (selector.isEmpty()) continue;
      if (has_browser && !has_browser(slot.id)) continue;
      plan.push_back({n, slot.id, refresh_script(selector, refresh_tag(variant, n, slot.id))});
    }
  }
  return plan;
}

void rewrite_all(SlotTable& table, InsurerTabs& tabs, ResultsView& view) {
  const int last = std::min(table.ile_aa, kMaxSlots);
  for (int n = 1; n <= last; ++n) wstaw_kwota_oc(table, n, tabs, view);
}

PremiumRefresh::PremiumRefresh(SlotTable& table, InsurerTabs& tabs, ResultsView& view)
    : table_(table), tabs_(tabs), view_(view), timer_(std::make_unique<SlotTimer>(0)) {
  timer_->set_interval(kRewriteDelayMs);
  timer_->on_timer = [this](int) { Timer_wpisz_ocTimer(); };
}

PremiumRefresh::~PremiumRefresh() = default;

void PremiumRefresh::btn_refrClick() {
  view_.set_wait_cursor(true);
  for (const RefreshRead& read : refresh_plan(table_, [this](int id) { return tabs_.has_browser(id); })) {
    tabs_.run_page_code(read.id, read.code);
  }
  timer_->set_enabled(true);
}

void PremiumRefresh::Timer_wpisz_ocTimer() {
  timer_->set_enabled(false);
  rewrite_all(table_, tabs_, view_);
  view_.set_wait_cursor(false);
}

}  // namespace portal
