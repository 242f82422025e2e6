#include "portal/script/script_runner.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "data/text_routines.h"
#include "portal/insurer_tabs.h"
#include "portal/slots/run_slot.h"
#include "portal/script/runner_host.h"
#include "portal/script/script_commands.h"
#include "portal/script/script_runner_text.h"
#include "portal/slots/slot_timer.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

struct ScriptRunner::Call {
  int id = 0;
  int n = 0;            // slot index
  QString rest;         // the lines not yet run
  QString second_arg;   // what the last command took as its second argument; read by `change`
};

// A command's keys go out as part of its runner call, so that a pause in them
// continues that call from the event loop.
class ScriptRunner::CallKeys final : public script_commands::KeySender {
 public:
  CallKeys(ScriptRunner& runner, Call& call) : runner_(runner), call_(call) {}
  bool send_keys(const InputPlan& plan) override { return runner_.play(call_, plan, 0); }

 private:
  ScriptRunner& runner_;
  Call& call_;
};

ScriptRunner::ScriptRunner(RunnerHost& host, portal::InsurerTabs& tabs)
    : host_(host), tabs_(tabs), alive_(std::make_shared<int>(0)) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::wait_interval(int ms, int factor) {
  const double stretched = static_cast<double>(ms) + std::llround(static_cast<double>(ms) * factor * 0.4);
  if (stretched > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (stretched < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(stretched);
}

QString ScriptRunner::warta_second_script() {
  static const QString kGrid =
      QStringLiteral(".variant-tile__body__grid > tbody:nth-child(2) > tr:nth-child(1) > td:nth-child(%1) > "
                     "variant-checkbox-info:nth-child(1) > div:nth-child(1) > ng-transclude:nth-child(1) > "
                     "span:nth-child(2)");
  const QStringList lines = {
      QStringLiteral("click[#OC-CHECKBOX]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("click[#variant-bonus-OCZK]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("click[#variant-bonus-NNW]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("click[#footer-button-recalculate-policy]"),
      QStringLiteral("innerwait[") + kGrid.arg(2) + QStringLiteral("]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("skladka_oc[") + kGrid.arg(2) + QStringLiteral("]"),
      QStringLiteral("skladka2_oc[") + kGrid.arg(3) + QStringLiteral("]"),
      QStringLiteral("skladka3_oc[") + kGrid.arg(4) + QStringLiteral("]"),
      QStringLiteral("wait[100]")};
  return lines.join(kCrLf);
}

bool ScriptRunner::in_pause(int id) const {
  const auto it = pauses_.find(id);
  return it != pauses_.end() && pause_belongs_to_current_run(it->second, id);
}

bool ScriptRunner::pause_belongs_to_current_run(const Pause& pause, int id) const {
  const int n = host_.slot_table().aa_by_id(id);
  if (n == 0) return false;
  const aa_rec& slot = host_.slot_table().aa[n];
  if (!pause.had_timer) return !slot.t;
  const std::shared_ptr<SlotTimer> timer = pause.timer.lock();
  return timer && timer == slot.t;
}

void ScriptRunner::make_step(int id) {
  SlotTable& table = host_.slot_table();
  const int n = table.aa_by_id(id);
  if (n == 0) return;
  if (const auto it = pauses_.find(id); it != pauses_.end()) {
    // The lines of an earlier call are still running after their pause; a
    // second runner on the same slot would run the same lines twice.
    if (pause_belongs_to_current_run(it->second, id)) return;
    pauses_.erase(it);  // left over from a previous run
  }
  // An end waiting for its premium answers has no line left to run, whatever
  // `s` last kept.
  run_lines(Call{id, n, table.aa[n].end_held ? QString() : table.aa[n].s, QString()});
}

void ScriptRunner::run_lines(Call call) {
  for (;;) {
    if (host_.stop_work()) call.rest.clear();
    if (call.rest.isEmpty()) {
      end_of_script(call);
      return;
    }
    const QString line = take_token_str(call.rest, kCrLf);
    const Then then = run_line(call, line);
    if (then == Then::Stop || then == Then::Suspended) return;
  }
}

ScriptRunner::Then ScriptRunner::run_line(Call& call, const QString& text) {
  const auto& table = script_commands::commands();
  CallKeys keys(*this, call);
  QString buffer = text;
  script_commands::Line line{host_,     tabs_,           host_.slot_table().aa[call.n], call.id, call.n, call.rest,
                             call.second_arg, buffer, keys};
  std::size_t row = 0;
  while (row < table.size()) {
    if (!begins_with_keyword(buffer, table[row].keyword)) {
      ++row;
      continue;
    }
    const Then then = table[row].run(line);
    if (then != Then::On) return then;
    row = script_commands::row_to_go_on_from(row);
  }
  return Then::Next;
}

bool ScriptRunner::hold_end(int n) {
  aa_rec& slot = host_.slot_table().aa[n];
  if (host_.stop_work() || !slot.premium_reads.any() || !slot.t || premium_wait_ms <= 0) {
    slot.end_held = false;
    return false;
  }
  if (!tabs_.has_browser(slot.id)) {
    // The tab is gone, and with it every answer still on its way: nothing
    // is left to wait for, now or at a later end (Warta's second script).
    slot.end_held = false;
    slot.premium_reads.clear();
    return false;
  }
  const qint64 now = now_ms();
  int wake_in_ms = premium_wait_ms;
  if (!slot.end_held) {
    slot.end_held = true;
    slot.end_held_until_ms = now + premium_wait_ms;
  } else if (now < slot.end_held_until_ms) {
    wake_in_ms = static_cast<int>(slot.end_held_until_ms - now);
  } else {
    // The rest of the answers are written as they come (by the run); a later
    // end (Warta's second script) does not wait for them again.
    slot.end_held = false;
    slot.reads_overdue = true;
    slot.premium_reads.clear();
    return false;
  }
  // The slot timer wakes the end at the bound; the last answer wakes it sooner.
  slot.t->set_enabled(false);
  slot.t->set_interval(wake_in_ms);
  slot.t->set_enabled(true);
  return true;
}

void ScriptRunner::premium_answered(int n) {
  if (n < 1 || n > kMaxSlots) return;
  aa_rec& slot = host_.slot_table().aa[n];
  if (!slot.premium_reads.any()) wake_held_end(slot);
}

void ScriptRunner::tab_closed(int id) {
  const int n = host_.slot_table().aa_by_id(id);
  if (n != 0) wake_held_end(host_.slot_table().aa[n]);
}

void ScriptRunner::wake_held_end(aa_rec& slot) {
  if (!slot.end_held || !slot.t) return;
  slot.t->set_enabled(false);
  slot.t->set_interval(0);
  slot.t->set_enabled(true);
}

void ScriptRunner::end_of_script(const Call& call) {
  SlotTable& table = host_.slot_table();
  if (hold_end(call.n)) return;
  host_.wstaw_kwota_oc(call.n);
  aa_rec& slot = table.aa[call.n];
  if (slot.ozn == QStringLiteral("Warta") && parse_amount(slot.kwota_oc) == 0) {
    // Warta hides its premium behind a variant page; the second script opens
    // it. Renaming the slot makes that happen once per run.
    slot.s = warta_second_script();
    slot.ozn = QStringLiteral("Warta1");
    make_step(call.id);
    return;
  }
  slot.working = false;
  tabs_.script_done(call.id);
}

bool ScriptRunner::play(Call& call, const InputPlan& plan, std::size_t from) {
  for (std::size_t i = from; i < plan.size(); ++i) {
    if (plan[i].is_pause()) {
      const aa_rec& slot = host_.slot_table().aa[call.n];
      const std::uint64_t token = ++next_token_;
      pauses_[call.id] = Pause{token, slot.t, static_cast<bool>(slot.t)};
      std::weak_ptr<int> alive = alive_;
      auto go_on = [this, alive, call, plan, i, token]() {
        if (alive.expired()) return;  // the runner itself is gone
        resume(call, plan, i + 1, token);
      };
      // The pause counts from the moment the keys before it went out, so it
      // lives in the tab's ordered path; without a tab it is a plain timer.
      // Precise either way, so the pause never ends before its time.
      if (!tabs_.pause_input(call.id, plan[i].pause_ms, go_on))
        QTimer::singleShot(plan[i].pause_ms, Qt::PreciseTimer, go_on);
      return false;
    }
    // The tab may have closed during a pause: then the keys go nowhere.
    if (tabs_.has_browser(call.id)) tabs_.send_key(call.id, plan[i].stroke);
  }
  return true;
}

void ScriptRunner::resume(Call call, const InputPlan& plan, std::size_t from, std::uint64_t token) {
  const auto it = pauses_.find(call.id);
  if (it == pauses_.end() || it->second.token != token) return;
  const bool same_run = pause_belongs_to_current_run(it->second, call.id) &&
                        host_.slot_table().aa_by_id(call.id) == call.n;
  pauses_.erase(it);
  // A new run has reset the slot meanwhile: this script is over.
  if (!same_run) return;
  // The command's remaining keys go only to a tab that is still there; the
  // script itself goes on as it does for any command without a browser.
  if (!host_.stop_work() && tabs_.has_browser(call.id) && !play(call, plan, from)) return;
  run_lines(std::move(call));
}
