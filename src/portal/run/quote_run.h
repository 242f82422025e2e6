#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "data/memtable/memtable_fwd.h"

struct SlotTable;

namespace portal {

class InsurerTabs;

// An insurer definition's script and runner parameters, as the catalogue
// holds them.
struct InsurerScript {
  QString Sek;
  QString Params;
};

// What the quote-run start needs from around it: the start button, message
// boxes, today's date, the stores and the browser's cookies. The main window gives
// it the real one; tests give it a fake.
class QuoteRunHost {
 public:
  virtual ~QuoteRunHost() = default;

  // Enables or disables the start button `btn_go`.
  virtual void set_start_enabled(bool enabled) = 0;
  // A modal warning box with an OK button.
  virtual void show_warning(const QString& text) = 0;
  // A modal information box with an OK button.
  virtual void show_information(const QString& text) = 0;
  // Today's date as a day serial (a whole number).
  virtual double today() const = 0;
  // Opens the portal-logins store once per run; false (after its own
  // warning) when it cannot.
  virtual bool start_login() = 0;
  // The script and parameters of catalogue definition `id`; nullopt when it
  // cannot be read.
  virtual std::optional<InsurerScript> insurer_script(int id) = 0;

  // Deletes every cookie of the browser runtime.
  virtual void delete_all_cookies() = 0;
};

// The start of a quote run: the start button waits (at most about 5 s) for
// running scripts to stop, the quote is checked, the previous run's tabs are
// closed one after the other, the slots are reset and filled, and one tab is
// opened per selected insurer, in the order of the insurer table.
//
// Waiting is done by continuation on the event loop: the start timer re-arms
// itself, closing the tabs goes on from each "tab closed" report, and the new
// tabs are opened one per turn of the event loop, so the window stays
// responsive while a browser is set up for each.
class QuoteRun : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTimerGoInterval = 100;  // ms
  static constexpr int kTimerGoTicks = 50;      // ticks at most before the start goes on regardless
  static constexpr int kSlotTimerInterval = 300;

  // `ttu` is the insurer table, `tt` the quote record, `slot_table` and
  // `stop_work` the run's slot table and stop flag; all outlive this object.
  // Closing a tab goes on from the tab host's "tab closed" report
  // (`tab_closed`).
  QuoteRun(QuoteRunHost& host, InsurerTabs& tabs, SlotTable& slot_table, bool& stop_work, MemTable& ttu, const MemTable& tt,
           QObject* parent = nullptr);

  // The start button.
  void btn_goClick();
  // One tick of the start timer `Timer_go`.
  void Timer_goTimer();
  // Checks, closes the previous tabs, fills the slots, opens the new tabs.
  void start_quote_run();
  // The host reports that insurer `id`'s tab is gone.
  void tab_closed(int id);
  // The window is closing: the start timer stops, so a start that was
  // waiting for the scripts never runs, and no further tab is opened.
  void stop();

  // Closes the tab of every insurer of `ttu` that has one, one after the
  // other, then calls `then`.
  void del_all_tabs(std::function<void()> then);
  // Resets all 29 slots and fills one per taking-part insurer, in `ttu` order.
  void zeruj_aa();

  // State, for the window and for tests.
  bool timer_go_active() const { return timer_go_.isActive(); }
  int timer_go_tag() const { return timer_go_tag_; }
  // From the start button until the new tabs are open or the start is refused.
  bool starting() const { return starting_; }
  // While the previous tabs are being closed.
  bool closing_tabs() const { return closing_.has_value(); }
  // While the new tabs are being opened.
  bool opening_tabs() const { return opening_row_.has_value(); }

 signals:
  // A tick of insurer `id`'s slot timer (for `T_onTimer`).
  void slot_timer_fired(int id);

 private:
  struct Closing {
    int row = 0;
    std::function<void()> then;
  };

  void close_next_tab();
  void after_tabs_closed();
  void open_next_tab();
  void refuse_warning(const QString& text);
  void finish();

  QuoteRunHost& host_;
  InsurerTabs& tabs_;
  SlotTable& slots_;
  bool& stop_work_;
  MemTable& ttu_;
  const MemTable& tt_;
  QTimer timer_go_;
  int timer_go_tag_ = 0;
  bool starting_ = false;
  std::optional<Closing> closing_;
  std::optional<int> opening_row_;  // the next row of `ttu` to open a tab for
  QTimer open_timer_;
};

}  // namespace portal
