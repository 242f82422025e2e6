#pragma once
#include <functional>

#include "portal/script/runner_host.h"

struct SlotTable;

// The script runner's host in the program: the run's slot table and stop
// flag, and the hand-overs to the template variables, the matcher and the
// premium insertion as hooks that the run's wiring sets (each starts as a
// stand-in that does nothing or returns the text unchanged).
class WiredRunnerHost : public RunnerHost {
 public:
  WiredRunnerHost(SlotTable& slot_table, const bool& stop_work) : slots_(slot_table), stop_work_(stop_work) {}

  std::function<QString(const QString& argument, int id, int slot)> z_bazy_hook = z_bazy_variables_not_wired;
  std::function<void(int slot)> set_auto_hook = set_auto_matcher_not_wired;
  std::function<void(int slot)> wstaw_kwota_oc_hook = wstaw_kwota_oc_not_wired;

  SlotTable& slot_table() override { return slots_; }
  bool stop_work() const override { return stop_work_; }
  QString z_bazy(const QString& argument, int id, int slot) override;
  void set_auto(int slot) override;
  void wstaw_kwota_oc(int slot) override;

 private:
  SlotTable& slots_;
  const bool& stop_work_;
};
