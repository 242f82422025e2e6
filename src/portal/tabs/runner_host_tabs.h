#pragma once
#include <QObject>
#include <functional>

#include "portal/script/runner_host.h"

struct SlotTable;

namespace portal {
class BrowserTabHost;
}

// The script runner's host in the program: pages and input go to the
// insurer tabs of the browser tab host, pauses are single-shot timers on the
// event loop, and the hand-overs to the template variables, the matcher and
// the premium insertion are hooks that the main window sets (each starts as a
// stand-in that does nothing or returns the text unchanged).
class TabHostRunnerHost : public QObject, public RunnerHost {
  Q_OBJECT
 public:
  TabHostRunnerHost(portal::BrowserTabHost& tabs, SlotTable& slot_table, const bool& stop_work,
                    QObject* parent = nullptr);

  std::function<QString(const QString& argument, int id, int slot)> z_bazy_hook = z_bazy_variables_not_wired;
  std::function<void(int slot)> set_auto_hook = set_auto_matcher_not_wired;
  std::function<void(int slot)> wstaw_kwota_oc_hook = wstaw_kwota_oc_not_wired;

  SlotTable& slot_table() override { return slots_; }
  bool stop_work() const override { return stop_work_; }
  bool has_browser(int id) const override;
  void run_page_code(int id, const QString& code) override;
  void send_key(int id, const KeyStroke& stroke) override;
  void send_click(int id, int x, int y) override;
  void after(int id, int ms, std::function<void()> then) override;
  QString z_bazy(const QString& argument, int id, int slot) override;
  void set_auto(int slot) override;
  void wstaw_kwota_oc(int slot) override;

 private:
  portal::BrowserTabHost& tabs_;
  SlotTable& slots_;
  const bool& stop_work_;
};
