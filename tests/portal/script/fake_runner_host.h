#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "portal/slots/run_slot.h"
#include "portal/script/runner_host.h"
#include "portal/slots/slot_timer.h"
#include "support/fake_insurer_tabs.h"

namespace test_support {

// A runner host over the shared fake tabs: page code, keys, clicks, pauses
// and hand-overs are all recorded as lines of `actions`, and pauses are kept
// until the test runs them. It is both the runner's host and its tabs.
class FakeRunnerHost : public FakeInsurerTabs, public RunnerHost {
 public:
  SlotTable table;
  bool stop = false;
  std::map<QString, QString> variables;  // z_bazy: argument -> value; others stay as they are
  std::function<void(int slot)> on_wstaw;

  // Puts insurer `id` into slot `n` with `script`, as the run start does.
  aa_rec& add_slot(int n, int id, const QString& script, const QString& ozn = QStringLiteral("Test")) {
    if (table.ile_aa < n) table.ile_aa = n;
    aa_rec& slot = table.aa[n];
    slot.reset();
    slot.id = id;
    slot.ozn = ozn;
    slot.s = script;
    slot.working = true;
    slot.t = std::make_shared<SlotTimer>(id);
    return slot;
  }

  SlotTable& slot_table() override { return table; }
  bool stop_work() const override { return stop; }
  QString z_bazy(const QString& argument, int, int) override {
    const auto it = variables.find(argument);
    return it == variables.end() ? argument : it->second;
  }
  void set_auto(int slot) override { actions << QStringLiteral("set_auto %1").arg(slot); }
  void wstaw_kwota_oc(int slot) override {
    actions << QStringLiteral("wstaw_kwota_oc %1").arg(slot);
    if (on_wstaw) on_wstaw(slot);
  }
};

}  // namespace test_support
