#include "portal/tabs/runner_host_tabs.h"

#include <QTimer>
#include <QWebEngineView>

#include "portal/tabs/input_events.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/run/run_slot.h"

TabHostRunnerHost::TabHostRunnerHost(portal::BrowserTabHost& tabs, SlotTable& slot_table, const bool& stop_work,
                                     QObject* parent)
    : QObject(parent), tabs_(tabs), slots_(slot_table), stop_work_(stop_work) {}

bool TabHostRunnerHost::has_browser(int id) const { return tabs_.SearchChromium_id(id) != nullptr; }

void TabHostRunnerHost::run_page_code(int id, const QString& code) { tabs_.run_page_script(id, code); }

QWidget* TabHostRunnerHost::input_target(int id) const {
  QWebEngineView* view = tabs_.SearchChromium_id(id);
  // The widget that renders the page exists only once the first page has
  // started loading; before that there is nothing to type into.
  return view ? view->focusProxy() : nullptr;
}

void TabHostRunnerHost::send_key(int id, const KeyStroke& stroke) {
  platform::send_key(input_target(id), qt_key_of(stroke), stroke.text);
}

void TabHostRunnerHost::send_click(int id, int x, int y) {
  platform::send_left_click(input_target(id), QPoint(x, y));
}

void TabHostRunnerHost::after(int ms, std::function<void()> then) {
  // Bound to this object: a pause still running when the host goes away ends silently.
  QTimer::singleShot(ms, this, std::move(then));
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
