/*
 * Drives each slot's script from its timer ticks and tab events. A tick lets the script take its
 * next step, gives up an element wait after kProbeLimit probes, or sends one more probe. Load end,
 * address and title events switch the timer on when their wait is met. Probe answers are matched
 * against the per-slot token in probing_ and only set objwait, which the next tick acts on.
 */
#include "portal/script/wait_rules.h"

#include "portal/insurer_tabs.h"
#include "portal/script/probe.h"
#include "portal/slots/run_slot.h"
#include "portal/script/runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/script/script_runner_text.h"
#include "portal/slots/slot_timer.h"

namespace {

const QString kFound = QStringLiteral("jest");

void timer_on(aa_rec& slot) {
  if (slot.t) slot.t->set_enabled(true);
}
void timer_off(aa_rec& slot) {
  if (slot.t) slot.t->set_enabled(false);
}

}  // namespace

WaitRules::WaitRules(RunnerHost& host, portal::InsurerTabs& tabs, ScriptRunner& runner, QObject* parent)
    : QObject(parent), host_(host), tabs_(tabs), runner_(runner) {}

WaitRules::~WaitRules() = default;

bool WaitRules::is_closing() const { return tabs_.FClosing(); }

void WaitRules::T_onTimer(int id) {
  SlotTable& table = host_.slot_table();
  const int n = table.aa_by_id(id);
  // 0 means insurer `id` has no slot in use.
  if (n == 0) return;
  aa_rec& slot = table.aa[n];
  // Cleared on every tick, so a later load end no longer starts the script.
  slot.first = false;
  if (host_.stop_work()) {
    timer_off(slot);
    slot.working = false;
    forget(n);
    return;
  }
  // A content wait takes precedence over an element wait when both are set.
  const bool content = !slot.innerwait.isEmpty();
  if (content || !slot.objwait.isEmpty()) {
    // An answer that came with the last probe counts before the limit: the
    // element was found, so the script goes on.
    if (slot.objwait == kFound) {
      timer_off(slot);
      slot.inwait = false;
      forget(n);
      runner_.make_step(id);
      return;
    }
    // Example: the tick that raises wait_tick from 19 to 20 sends the last probe, and the next
    // tick ends the wait here.
    if (slot.wait_tick >= kProbeLimit) {
      // Given up: the script is dropped and the slot no longer counts as
      // working, so the next start does not wait for it.
      timer_off(slot);
      slot.s.clear();
      slot.inwait = false;
      slot.working = false;
      forget(n);
      tabs_.script_done(id);
      emit abandoned(n);
      return;
    }
    // Without a browser nothing is sent and nothing counted: the wait does
    // not give up while the tab is missing.
    if (tabs_.has_browser(id)) {
      // token_for reuses the token while the same wait is pending, so an answer to an earlier
      // probe of this wait still counts.
      const QString tag = probe::probe_tag(n, token_for(n, slot, content));
      const QString& wanted = content ? slot.innerwait : slot.objwait;
      tabs_.run_page_code(id, content ? probe::content_probe(wanted, tag) : probe::element_probe(wanted, tag));
      ++slot.wait_tick;
    }
    return;
  }
  // Neither text is awaited, so the tick stops the timer and runs the next step.
  timer_off(slot);
  forget(n);
  runner_.make_step(id);
}

quint64 WaitRules::token_for(int n, const aa_rec& slot, bool content) {
  const auto it = probing_.find(n);
  // The runner sets wait_tick to 0 whenever it begins an element wait.
  if (it != probing_.end() && slot.wait_tick > 0 && it->second.content == content && still_pending(it->second, slot))
    return it->second.token;
  // A new wait (wait_tick 0, another kind, a new timer or new text) gets a fresh, never-reused
  // token, so answers to an older wait no longer match.
  Probing probing;
  probing.token = ++last_token_;
  probing.wanted = content ? slot.innerwait : slot.objwait;
  probing.content = content;
  probing.timer = slot.t;
  probing_[n] = probing;
  return probing.token;
}

bool WaitRules::still_pending(const Probing& probing, const aa_rec& slot) const {
  const std::shared_ptr<SlotTimer> timer = probing.timer.lock();
  // A different timer means the slot was started again since the probe was sent.
  if (timer != slot.t) return false;
  return probing.content ? slot.innerwait == probing.wanted : slot.objwait == probing.wanted;
}

bool WaitRules::on_probe_answer(int slot, const QString& kind, const QString& token, const QString& value) {
  if (kind != QLatin1String(probe::kKind)) return false;
  SlotTable& table = host_.slot_table();
  // Slot indices run 1..ile_aa; anything else is ignored before the table is read.
  if (slot < 1 || slot > table.ile_aa) return false;
  const auto it = probing_.find(slot);
  if (it == probing_.end() || token != QString::number(it->second.token)) return false;
  aa_rec& rec = table.aa[slot];
  if (!still_pending(it->second, rec) || value != kFound) return false;
  rec.objwait = kFound;
  return true;
}

bool WaitRules::on_bridge_message(const QString& tag, const QString& value) {
  const std::optional<probe::ProbeTag> parsed = probe::parse_probe_tag(tag);
  return parsed && on_probe_answer(parsed->slot, parsed->kind, parsed->token, value);
}

quint64 WaitRules::pending_token(int slot) const {
  const auto it = probing_.find(slot);
  return it == probing_.end() ? 0 : it->second.token;
}

void WaitRules::BrowserLoadEnd(int id, int http_status) {
  // Only a 200 load counts; 0 or an error status leaves the slot waiting.
  if (http_status != 200) return;
  SlotTable& table = host_.slot_table();
  const int n = table.aa_by_id(id);
  if (n == 0) return;
  aa_rec& slot = table.aa[n];
  // `first` is cleared by the first tick, so only loads before it switch the timer on.
  if (!slot.first) return;
  slot.working = true;
  timer_on(slot);
}

void WaitRules::BrowserAddressChange(int id, const QUrl& url) {
  BrowserAddressChange(id, url.toString(QUrl::FullyEncoded));
}

void WaitRules::BrowserAddressChange(int id, const QString& url) {
  if (is_closing()) return;
  SlotTable& table = host_.slot_table();
  const int n = table.aa_by_id(id);
  if (n == 0) return;
  aa_rec& slot = table.aa[n];
  slot.lastpage = url;
  // An empty pagewait is contained nowhere, so with no page wait the address only updates
  // lastpage.
  if (script_contains(url, slot.pagewait) && !host_.stop_work()) {
    slot.working = true;
    timer_on(slot);
    slot.inwait = false;
    slot.pagewait.clear();
  }
}

void WaitRules::BrowserTitleChange(int id, const QString& title) {
  SlotTable& table = host_.slot_table();
  const int n = table.aa_by_id(id);
  if (n == 0) return;
  aa_rec& slot = table.aa[n];
  slot.lasttitle = title;
  // Recorded before the closing check, unlike the address, so lasttitle stays current while
  // closing.
  if (is_closing()) return;
  if (script_contains(title, slot.titlewait) && !host_.stop_work()) {
    slot.working = true;
    slot.inwait = false;
    timer_on(slot);
    slot.titlewait.clear();
  }
}
