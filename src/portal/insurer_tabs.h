#pragma once
#include <QPoint>
#include <QString>
#include <functional>

#include "portal/script/key_plan.h"

namespace portal {

// The insurer tabs as the run, the script runner and the matchers see them:
// one browser tab per insurer, keyed by the insurer's id. The program's tab
// host implements it; tests use one recording fake (tests/support).
//
// Page code and input of one insurer reach its page in the order given: keys
// and clicks after the page code before them has run, page code after the
// keys before it have arrived.
class InsurerTabs {
 public:
  virtual ~InsurerTabs() = default;

  // Whether insurer `id` has a browser to act on (`SearchChromium_id`).
  virtual bool has_browser(int id) const = 0;
  // Runs `code` in the main frame of insurer `id`'s page, never awaited.
  // False when the insurer has no browser.
  virtual bool run_page_code(int id, const QString& code) = 0;
  // Presses one key (key down, character, key up) on the page's focused element.
  virtual bool send_key(int id, const KeyStroke& stroke) = 0;
  // A left click at `at` of the page view: press, then release.
  virtual bool send_click(int id, QPoint at) = 0;
  // Calls `then` `ms` milliseconds after the input and page code given before
  // have gone out to the page. False (`then` not kept) without a browser.
  virtual bool pause_input(int id, int ms, std::function<void()> then) = 0;
  // Tells the page it has the input focus (pages that react only while
  // focused), without moving the window's focus.
  virtual void focus_browser(int id) = 0;

  // Adds the tab of insurer `id` titled `nazwa`; it loads the insurer's portal.
  virtual void AddTab(int id, const QString& nazwa) = 0;
  // Keeps `count` fresh browsers ready for the tabs of the next start (at
  // most one per run slot), prepared in the background; the next tabs take
  // them instead of starting browsers of their own.
  virtual void prepare_browsers(int count) = 0;
  // Starts closing the tab of insurer `id`; false when it has none or another
  // tab is closing. The tab host reports the end with its "tab closed" signal.
  virtual bool close_tab_of(int id) = 0;
  // The tab icon of insurer `id`: the "calculation in progress" icon, or none.
  virtual void set_tab_in_progress(int id, bool in_progress) = 0;
  // Insurer `id`'s script has ended: its page needs the input focus no more
  // while another tab lies over it.
  virtual void script_done(int /*id*/) {}

  // A single tab is being closed now.
  virtual bool FClosingTab() const = 0;
  // The window is closing.
  virtual bool FClosing() const = 0;
};

}  // namespace portal
