#pragma once
#include <QString>
#include <array>
#include <functional>

#include "matching/vehicle_quote.h"
#include "portal/run/run_slot.h"

// The vehicle catalogue matching: `set_auto` hands an insurer's tab to that
// insurer's matcher, which reads the portal's catalogue lists one by one,
// picks the client's vehicle in them and hands the tab back to the script.
namespace matching {

class PagePort;
struct ListRequest;
class MatchingEngine;

enum class MatchOutcome {
  NotStarted,
  Waiting,   // a list request is out (or was answered "none" and nothing more comes)
  Finished,  // the vehicle is chosen, `pojazd` written, the slot timer on
  Stopped,   // nothing fits: no message, the script stays halted for this run
};

// One matcher call's view of its slot, its quote and the engine's actions.
class MatchContext {
 public:
  MatchContext(MatchingEngine& engine, int n, aa_rec& slot, VehicleQuote quote)
      : n(n), slot(slot), quote(std::move(quote)), engine_(engine) {}

  const int n;
  aa_rec& slot;
  const VehicleQuote quote;

  // List requests; the answer comes back as a later call with `step` = step.
  // An empty delay means "500".
  void request_list(const QString& selector, const QString& kind, int step, const QString& delay = QString());
  void request_list_id(const QString& element_id, const QString& kind, int step, const QString& delay = QString());
  void request_list_attr(const QString& attribute, const QString& value, const QString& kind, int step,
                         const QString& delay = QString());
  // Page setters.
  void set_value(const QString& selector, const QString& value);
  void set_value_id(const QString& element_id, const QString& value);
  void set_option(const QString& selector, const QString& value);
  void click(const QString& selector);
  void search_pick(const QString& box, const QString& item, const QString& value);

  // The vehicle is chosen: `pojazd`, the wait flag cleared, the slot timer on.
  void finish(const QString& pojazd);
  // Nothing fits: the wait flag cleared, the timer stays off.
  void stop(const char* why);
  // Only clears the wait flag.
  void clear_wait();

 private:
  void send_list_request(const ListRequest& request);

  MatchingEngine& engine_;
};

// How one matcher call ends: its work for this call is done (a request went
// out, or it finished or stopped), or it went back a step (it has set `step`
// and the cursors) and the engine runs it again at once.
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
  // list, and within itself when a matcher goes back.
  void set_auto(int n);

  // True while a list request is out.
  bool set_auto_wait() const { return set_auto_wait_; }
  // The page bridge got "none" for a list request.
  void clear_set_auto_wait() { set_auto_wait_ = false; }

  MatchOutcome outcome(int n) const;

  // Switches slot n's timer on at a finish; by default the slot's own timer.
  std::function<void(int n)> switch_timer_on;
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
  std::array<MatchOutcome, kMaxSlots + 1> outcomes_{};
};

}  // namespace matching
