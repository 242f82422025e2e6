#include "portal/tabs/runner_host_tabs.h"

#include <QTimer>

#include "portal/tabs/input_events.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/run/run_slot.h"

TabHostRunnerHost::TabHostRunnerHost(portal::BrowserTabHost& tabs, SlotTable& slot_table, const bool& stop_work,
                                     QObject* parent)
    : QObject(parent), tabs_(tabs), slots_(slot_table), stop_work_(stop_work) {}

bool TabHostRunnerHost::has_browser(int id) const { return tabs_.SearchChromium_id(id) != nullptr; }

void TabHostRunnerHost::run_page_code(int id, const QString& code) { tabs_.run_page_script(id, code); }

void TabHostRunnerHost::send_key(int id, const KeyStroke& stroke) { tabs_.send_key(id, stroke); }

void TabHostRunnerHost::send_click(int id, int x, int y) { tabs_.send_click(id, QPoint(x, y)); }

void TabHostRunnerHost::after(int id, int ms, std::function<void()> then) {
  // The pause between keys counts from the moment the keys before it went
  // out, so it lives in the tab's ordered path. Without a tab it is a plain
  // timer, bound to this object: a pause still running when the host goes
  // away ends silently.
  auto shared = std::make_shared<std::function<void()>>(std::move(then));
  if (tabs_.pause_input(id, ms, [shared] { (*shared)(); })) return;
  QTimer::singleShot(ms, this, [shared] { (*shared)(); });
}

QString TabHostRunnerHost::z_bazy(const QString& argument, int id, int slot) {
  return z_bazy_hook ? z_bazy_hook(argument, id, slot) : argument;
}

void TabHostRunnerHost::set_auto(int slot) {
  if (set_auto_hook) set_auto_hook(slot);
}

void TabHostRunnerHost::wstaw_kwota_oc(int slot) {
  if (wstaw_kwota_oc_hook) wstaw_kwota_oc_hook(slot);
}
