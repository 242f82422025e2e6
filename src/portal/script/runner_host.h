#pragma once
#include <QString>
#include <functional>

#include "portal/script/key_plan.h"

struct SlotTable;

// Everything the script runner needs from the rest of the program. The main
// window gives it the real one (runner_host_tabs.h, over the browser tab
// host); tests give it a fake that records what the runner did.
class RunnerHost {
 public:
  virtual ~RunnerHost() = default;

  // The run's slot table and the program-wide stop flag `stop_work`.
  virtual SlotTable& slot_table() = 0;
  virtual bool stop_work() const = 0;

  // Whether insurer `id`'s tab has a browser to act on; page and input
  // commands do nothing without one.
  virtual bool has_browser(int id) const = 0;
  // Page code and input of one insurer reach its page in the order given:
  // keys and clicks after the page code before them has run, page code after
  // the keys before it have arrived.
  //
  // Runs one piece of page code in the main frame of insurer `id`'s page,
  // never awaited.
  virtual void run_page_code(int id, const QString& code) = 0;
  // Presses one key in insurer `id`'s page (key down, character, key up),
  // delivered to whatever element has the focus.
  virtual void send_key(int id, const KeyStroke& stroke) = 0;
  // A left click at (x, y) of the page view: press, then release.
  virtual void send_click(int id, int x, int y) = 0;
  // Calls `then` once, from the event loop, `ms` milliseconds after the keys,
  // clicks and page code given before for insurer `id` have gone out to its
  // page (at once `ms` later when it has no browser). The caller re-checks
  // what it needs when `then` runs.
  virtual void after(int id, int ms, std::function<void()> then) = 0;

  // The value of a script argument: `z_bazy` of the template variables
  // (a text beginning with "%" names a value; any other text is itself).
  virtual QString z_bazy(const QString& argument, int id, int slot) = 0;
  // Hands slot `slot` to the vehicle matcher (`set_auto`).
  virtual void set_auto(int slot) = 0;
  // Inserts the premiums read for slot `slot` (`wstaw_kwota_oc`).
  virtual void wstaw_kwota_oc(int slot) = 0;
};

// Stand-ins for the hand-overs that other parts of the program provide. Until
// those are wired, the variables resolve to their own text and the matcher
// and premium insertion do nothing.
QString z_bazy_variables_not_wired(const QString& argument, int id, int slot);
void set_auto_matcher_not_wired(int slot);
void wstaw_kwota_oc_not_wired(int slot);
