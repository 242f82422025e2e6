#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <map>
#include <memory>

class RunnerHost;
class ScriptRunner;
class SlotTimer;
struct aa_rec;
namespace portal {
class InsurerTabs;
}

// What starts a slot's script and what lets it go on after each wait: the
// slot timer (which also probes the page for awaited elements) and three
// events of the insurer's tab (load end, address change, title change). The
// main window calls the Browser* methods from the tab host's signals, every
// slot timer calls T_onTimer, and the page bridge hands element-wait answers
// to on_probe_answer.
//
// Tab events for an insurer without a slot in use change nothing.
class WaitRules : public QObject {
  Q_OBJECT
 public:
  // Probes per element wait before the script is given up.
  static constexpr int kProbeLimit = 20;

  WaitRules(RunnerHost& host, portal::InsurerTabs& tabs, ScriptRunner& runner, QObject* parent = nullptr);
  ~WaitRules();
  WaitRules(const WaitRules&) = delete;
  WaitRules& operator=(const WaitRules&) = delete;

  // The tick of insurer `id`'s slot timer.
  void T_onTimer(int id);
  // A main-frame load of insurer `id`'s tab ended with `http_status` (0 when
  // none is known). The first one with 200 after the slot was filled starts
  // the script.
  void BrowserLoadEnd(int id, int http_status);
  // The address of insurer `id`'s tab changed (also by history push and
  // hash); compared in its fully encoded form.
  void BrowserAddressChange(int id, const QUrl& url);
  void BrowserAddressChange(int id, const QString& url);
  void BrowserTitleChange(int id, const QString& title);

  // An answer of an element or content probe that the bridge read from the
  // tag "msg_<slot>_<kind>_<token>" (see probe.h): `kind` "obj",
  // `token` the tag's last part as written, `value` the page's text. The
  // answer "jest" to the probe of the element wait now pending in `slot`
  // marks the element found (`objwait` := "jest"); the next tick lets the
  // script go on. Any other answer, slot, kind or token changes nothing.
  // True when the answer was taken.
  bool on_probe_answer(int slot, const QString& kind, const QString& token, const QString& value);
  // The same for a whole bridge message; false when `tag` is no probe tag.
  bool on_bridge_message(const QString& tag, const QString& value);

  // The token of the element wait pending in `slot`, 0 when no probe has
  // been sent for it (for tests and diagnostics).
  quint64 pending_token(int slot) const;

 signals:
  // An element wait gave up after kProbeLimit probes: the slot's script is
  // dropped and it stops working without a premium.
  void abandoned(int slot);

 private:
  struct Probing {
    quint64 token = 0;
    QString wanted;       // the selector or "*" + id the probes look for
    bool content = false;
    std::weak_ptr<SlotTimer> timer;  // the slot's timer: a new run has a new one
  };

  quint64 token_for(int n, const aa_rec& slot, bool content);
  bool still_pending(const Probing& probing, const aa_rec& slot) const;
  void forget(int n) { probing_.erase(n); }
  // While the main window closes (`FClosing`) address changes are ignored
  // and title changes only recorded.
  bool is_closing() const;

  RunnerHost& host_;
  portal::InsurerTabs& tabs_;
  ScriptRunner& runner_;
  std::map<int, Probing> probing_;  // by slot index
  quint64 last_token_ = 0;
};
