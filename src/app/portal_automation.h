#pragma once
#include <QObject>
#include <memory>

class TMainForm;
class BrowserRuntime;
class WiredRunnerHost;
class ScriptRunner;
class WaitRules;
namespace portal {
class BrowserTabHost;
class BridgeMessages;
class QtResultsView;
class PremiumRefresh;
class QtQuoteRunHost;
class QuoteRun;
}  // namespace portal
namespace matching {
class ProgramMatching;
}

// The quote run's moving parts, put together once the browser exists: the
// run controller behind the start button, the script runner with its
// variables and wait rules, the page bridge, the premiums and the refresh.
// It lives inside the main window and works on the window's insurer table,
// quote record and slot table.
class PortalAutomation {
 public:
  PortalAutomation(TMainForm& window, portal::BrowserTabHost& tabs, BrowserRuntime& runtime);
  ~PortalAutomation();

  void btn_goClick();
  void btn_refrClick();
  // Stops every script and every timer of the run: the slot timers, the
  // start button's timer and the refresh's (the window is closing).
  void stop_all();

 private:
  TMainForm& window_;
  std::unique_ptr<WiredRunnerHost> runner_host_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<WaitRules> wait_rules_;
  std::unique_ptr<portal::BridgeMessages> bridge_;
  std::unique_ptr<matching::ProgramMatching> matching_;
  std::unique_ptr<portal::QtResultsView> results_;
  std::unique_ptr<portal::PremiumRefresh> refresh_;
  // Owned here, not by the window: they hold references to the window's
  // tables and to the parts above, and the window frees its children only
  // after its tables are gone.
  std::unique_ptr<portal::QtQuoteRunHost> run_host_;
  std::unique_ptr<portal::QuoteRun> run_;
  // The receiver of the tab host's signals. Declared last, so it goes first:
  // no signal can reach the handlers below once the parts they use are gone,
  // even while the window (which outlives this object) is still tearing down.
  QObject signal_context_;
};
