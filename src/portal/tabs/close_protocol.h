#pragma once
#include <vector>

namespace portal {

// The main window's closing rules, apart from any window so they can be tested:
// a window with browser tabs closes in two requests. The first one runs
// `close_program` and starts closing every browser; the window may close only
// once every browser page is marked gone. `close_program` runs exactly once.
//
// Pages are indexed like the tab host's: 0 is the data page, 1.. are browsers.
class CloseProtocol {
 public:
  enum class Verdict {
    RefuseWhileTabCloses,   // a single tab is closing: refused, nothing stopped
    RefuseWhileClosing,     // closing already began and browsers remain
    CloseProgramAndAllow,   // only the data page: run close_program, close now
    BeginClosing,           // run close_program, hide, close every browser; refused for now
    Allow,                  // every browser is gone: close now
  };

  // A close request of the main window with `page_count` pages (data page included).
  // Every verdict except RefuseWhileTabCloses also means: stop the scripts.
  Verdict close_requested(int page_count);

  // One tab's browser is being closed (`FClosingTab`).
  void tab_closing_started() { closing_tab_ = true; }
  void tab_closing_finished() { closing_tab_ = false; }

  // During closing: page `index`'s browser is gone. Returns true exactly once,
  // when this mark completes the set; the window is then asked to close again.
  bool mark_page(int index);

  bool FClosingTab() const { return closing_tab_; }
  bool FCanClose() const { return can_close_; }
  bool FClosing() const { return closing_; }
  // Every page 1..count-1 is marked (true without such pages).
  bool AllTabsMarked() const;

 private:
  bool closing_tab_ = false;
  bool can_close_ = false;
  bool closing_ = false;
  std::vector<bool> marks_;  // index 0, the data page, is never marked
};

}  // namespace portal
