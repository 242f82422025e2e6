#pragma once
#include <QString>
#include <array>
#include <functional>

#include "matching/list_request.h"
#include "matching/vehicle_quote.h"
#include "portal/slots/run_slot.h"

// The vehicle catalogue matching: `set_auto` hands an insurer's tab to that
// insurer's matcher, which reads the portal's catalogue lists one by one,
// picks the client's vehicle in them and hands the tab back to the script.
// A matcher stands at the slot's `match_step`: 0 before it starts; k when the
// answer of step k has arrived or when it went back to step k.
namespace matching {

class PagePort;
class MatchingEngine;

enum class MatchOutcome {
  NotStarted,
  Waiting,   // a request is out (or was answered "none" and nothing more comes)
  Finished,  // matching ended with the script running again
  Stopped,   // matching ended without resuming the script: no message, no premium this run
};

// How matching went for one slot in this run.
struct MatchRecord {
  MatchOutcome outcome = MatchOutcome::NotStarted;
  bool vehicle_written = false;  // `pojazd` holds the chosen vehicle
  bool script_resumed = false;   // the slot's timer was switched on
};

// One matcher call's view of its slot, its quote and the engine's actions.
class MatchContext {
 public:
  MatchContext(MatchingEngine& engine, int n, aa_rec& slot, VehicleQuote quote)
      : n(n), slot(slot), quote(std::move(quote)), engine_(engine) {}

  const int n;
  aa_rec& slot;
  const VehicleQuote quote;

  // Sends a request of any reader; its answer comes back as a later call with
  // `match_step` = request.step.
  void request(ListRequest request);

  // Page setters.
  void set_value(const QString& selector, const QString& value);
  void set_value_id(const QString& element_id, const QString& value);
  void set_option(const QString& selector, const QString& value);
  void click(const QString& selector);
  void click_id(const QString& element_id);
  void select_index(const QString& attribute, const QString& value, int index);
  void mousedown(const QString& selector);
  void scroll_to_end(const QString& selector);
  void search_pick(const QString& box, const QString& item, const QString& value);
  void focus_browser();

  // The three parts of ending, which some portals need apart (the script may
  // resume before the vehicle is known, or without one).
  void write_vehicle(const QString& pojazd);
  void resume_script();
  // Clears the wait flag; `outcome` is Finished or Stopped.
  void end(MatchOutcome outcome, const char* why);

  // The vehicle is chosen: `pojazd`, the wait flag cleared, the script resumes.
  void finish(const QString& pojazd);
  // Nothing fits: the wait flag cleared, the script stays halted.
  void stop(const char* why);
  // Only clears the wait flag.
  void clear_wait();

  // For portals whose last lists come slowly: the script runs on while
  // matching goes on. The timer is switched on only the first time after the
  // script handed the tab over; again later, it would release a wait the
  // script has reached since, or end an ended script once more.
  void release_script();
  // The vehicle is chosen, perhaps after the script was released: as
  // `finish`, but once released the timer is left as the script has it and
  // the description goes to the insurer's row at once.
  void finish_after_release(const QString& pojazd);

  // The quote's vehicle kind as this insurer's portal names it (`get_rodzaj_poj`).
  QString vehicle_kind_value() const;

 private:
  MatchingEngine& engine_;
};

// How one matcher call ends: its work for this call is done (a request went
// out, or it finished or stopped), or it went back a step (it has set
// `match_step` and the cursors) and the engine runs it again at once.
enum class StepEnd { Done, GoBack };

class Matcher {
 public:
  virtual ~Matcher() = default;
  virtual StepEnd run(MatchContext& ctx) const = 0;
};

// The matcher of an insurer name, compared exactly and case-sensitively;
// null for a name without one.
const Matcher* matcher_for(const QString& ozn);

class MatchingEngine {
 public:
  MatchingEngine(SlotTable& table, PagePort& page, const QuoteSource& quote);

  // `set_auto` (slot n): from the script command, from the page bridge after a
  // matcher's answer, and within itself when a matcher goes back.
  void set_auto(int n);
  // The script command "set_auto": the script waits for the matcher again
  // (also when a matcher had released it earlier in this run).
  void set_auto_command(int n);

  // True while a request is out.
  bool set_auto_wait() const { return set_auto_wait_; }
  // The page bridge got "none" for a list request.
  void clear_set_auto_wait() { set_auto_wait_ = false; }

  MatchOutcome outcome(int n) const { return record(n).outcome; }
  const MatchRecord& record(int n) const;

  // Switches slot n's timer on when the script resumes; by default the slot's own timer.
  std::function<void(int n)> switch_timer_on;
  // Shows slot n's `pojazd` in its insurer's row at once: the vehicle was
  // chosen after the script had been released. Unset: nothing is shown.
  std::function<void(int n)> show_vehicle;
  // The matcher for an insurer name; tests may replace it.
  std::function<const Matcher*(const QString& ozn)> find_matcher = matcher_for;

  // More going-back rounds than this within one call means the matcher would
  // go on for ever; it stops instead.
  static constexpr int kMaxGoBackRounds = 2048;

 private:
  friend class MatchContext;

  SlotTable& table_;
  PagePort& page_;
  const QuoteSource& quote_;
  bool set_auto_wait_ = false;
  std::array<MatchRecord, kMaxSlots + 1> records_{};
};

}  // namespace matching
