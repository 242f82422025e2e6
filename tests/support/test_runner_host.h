#pragma once
#include <QString>
#include <functional>

#include "portal/script/runner_host.h"

namespace test_support {

// A script runner's host for tests that drive the runner over real tabs
// without the whole run: the test's slot table and stop flag, and the
// hand-overs as functions the test sets (unset: an argument is its own
// value, and the matcher and premium insertion do nothing).
class TestRunnerHost : public RunnerHost {
 public:
  TestRunnerHost(SlotTable& table, const bool& stop) : table_(table), stop_(stop) {}

  std::function<QString(const QString& argument, int id, int slot)> variables;
  std::function<void(int slot)> on_set_auto;
  std::function<void(int slot)> on_wstaw;

  SlotTable& slot_table() override { return table_; }
  bool stop_work() const override { return stop_; }
  QString z_bazy(const QString& argument, int id, int slot) override {
    return variables ? variables(argument, id, slot) : argument;
  }
  void set_auto(int slot) override {
    if (on_set_auto) on_set_auto(slot);
  }
  void wstaw_kwota_oc(int slot) override {
    if (on_wstaw) on_wstaw(slot);
  }

 private:
  SlotTable& table_;
  const bool& stop_;
};

}  // namespace test_support
