#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "data/memtable/memtable_fwd.h"
#include "portal/run/premiums.h"
#include "portal/run/quote_run.h"
#include "portal/run/vehicle_matcher.h"
#include "portal/script/runner_host.h"

class ScriptRunner;
class WaitRules;
class TemplateVariables;
namespace store {
class StoreSet;
}

namespace portal {

class BridgeMessages;
class BrowserCookies;
class InsurerTabs;
class PremiumRefresh;
class RunWindow;

// The quote run put together once: the start behind the start button, the
// script runner with its variables and wait rules, the page bridge, the
// vehicle matcher, the premiums and the refresh, all on one slot table and
// one stop flag that this object owns. The main window, the benchmark and
// the whole-run tests build the same one.
//
// The tab host's events come in through the on_* methods (the tab host's
// side connects them); what the run tells the world goes out as signals.
class QuoteRunAssembly : public QObject, private RunnerHost, private QuoteRunHost, private ResultsView {
  Q_OBJECT
 public:
  // `tt` is the quote record and `ttu` the insurer table; everything given
  // here outlives this object.
  QuoteRunAssembly(InsurerTabs& tabs, BrowserCookies& cookies, store::StoreSet& stores, const MemTable& tt,
                   MemTable& ttu, RunWindow& window, const VehicleMatcherFactory& make_matcher,
                   QObject* parent = nullptr);
  ~QuoteRunAssembly() override;

  // The start button `btn_go` and the refresh button `btn_refr`.
  void btn_goClick();
  void btn_refrClick();
  // Stops every script and every timer of the run: the slot timers, the
  // start button's timer and the refresh's (the window is closing).
  void stop_all();
  // How long a script's end and the refresh's writing wait for the answers
  // of their premium readings (tests shorten it).
  void set_premium_wait_ms(int ms);
  // Has the tabs keep a fresh browser ready for every insurer ticked now, so
  // that the start only loads the portals. Called once the main window is
  // shown and whenever the ticks change; the benchmark calls it the same way
  // before it presses the start button.
  void prepare_browsers();

  // The run's slot table and stop flag `stop_work`.
  SlotTable& slot_table() override { return *table_; }
  const SlotTable& slot_table() const { return *table_; }
  bool stop_work() const override { return stop_work_; }
  // The insurer's portal address, from the catalogue.
  QString portal_address(int id) const;
  // Reads and clears the slot's `nopopup`; false when the insurer has no slot.
  bool take_nopopup(int id);

  // The parts, for the window's state and for tests.
  const QuoteRun& start() const { return *start_; }
  PremiumRefresh& refresh() { return *refresh_; }

  // Events of insurer `id`'s tab.
  void on_bridge_message(int id, const QString& tag, const QString& value);
  void on_load_finished(int id, int http_status);
  void on_address_changed(int id, const QUrl& url);
  void on_title_changed(int id, const QString& title);
  void on_tab_closed(int id);

 signals:
  // Slot `slot`'s script has ended and its premiums went to the insurer
  // table; `written` is false when no row took them.
  void script_ended(int slot, bool written);
  // Slot `slot`'s premium went into its insurer's row: at the script's end,
  // by an answer that came after the end had stopped waiting for it, or by
  // the refresh.
  void premium_written(int slot);

 private:
  // The script runner's host.
  QString z_bazy(const QString& argument, int id, int slot) override;
  void set_auto(int slot) override;
  void wstaw_kwota_oc(int slot) override;
  // A premium reading of slot `n` was answered.
  void on_premium_answered(int n, bool refresh);
  // Keeps the slot's last first premium in "wait.ini", once per reading.
  void save_last_premium(int n);
  // The start's host.
  void set_start_enabled(bool enabled) override;
  void show_warning(const QString& text) override;
  void show_information(const QString& text) override;
  double today() const override;
  bool start_login() override;
  std::optional<InsurerScript> insurer_script(int id) override;
  void delete_all_cookies() override;
  // The premiums' view.
  bool write_result(int id, double oc, const QString& pojazd) override;
  void set_wait_cursor(bool on) override;

  InsurerTabs& tabs_;
  BrowserCookies& cookies_;
  store::StoreSet& stores_;
  MemTable& ttu_;
  RunWindow& window_;
  std::unique_ptr<SlotTable> table_;
  bool stop_work_ = false;
  std::unique_ptr<TemplateVariables> variables_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<WaitRules> waits_;
  std::unique_ptr<BridgeMessages> bridge_;
  std::unique_ptr<PremiumRefresh> refresh_;
  std::unique_ptr<VehicleMatcher> matcher_;
  std::unique_ptr<QuoteRun> start_;
};

}  // namespace portal
