#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "portal/run/run_slot.h"
#include "portal/script/runner_host.h"
#include "portal/script/slot_timer.h"

namespace test_support {

// A runner host without a browser: it records every page code, key, click
// and hand-over as one line of text, and keeps pauses until the test runs them.
class FakeRunnerHost : public RunnerHost {
 public:
  SlotTable table;
  bool stop = false;
  std::set<int> browsers;
  std::map<QString, QString> variables;  // z_bazy: argument -> value; others stay as they are
  QStringList actions;
  std::deque<std::pair<int, std::function<void()>>> pending;
  std::function<void(const QString& code)> on_code;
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

  // Runs the oldest pause's continuation; false when none is pending.
  bool run_next_pause() {
    if (pending.empty()) return false;
    auto next = std::move(pending.front());
    pending.pop_front();
    next.second();
    return true;
  }

  SlotTable& slot_table() override { return table; }
  bool stop_work() const override { return stop; }
  bool has_browser(int id) const override { return browsers.count(id) > 0; }
  void run_page_code(int id, const QString& code) override {
    actions << QStringLiteral("code %1: %2").arg(id).arg(code);
    if (on_code) on_code(code);
  }
  void send_key(int id, const KeyStroke& stroke) override {
    QString name = stroke.text;
    if (stroke.kind == KeyStroke::Kind::Enter) name = QStringLiteral("<Enter>");
    if (stroke.kind == KeyStroke::Kind::Tab) name = QStringLiteral("<Tab>");
    if (stroke.kind == KeyStroke::Kind::Down) name = QStringLiteral("<Down>");
    actions << QStringLiteral("key %1: %2").arg(id).arg(name);
  }
  void send_click(int id, int x, int y) override { actions << QStringLiteral("click %1: %2,%3").arg(id).arg(x).arg(y); }
  void after(int, int ms, std::function<void()> then) override {
    actions << QStringLiteral("pause %1").arg(ms);
    pending.emplace_back(ms, std::move(then));
  }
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
