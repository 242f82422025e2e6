#pragma once
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>

#include "portal/script/key_plan.h"

class RunnerHost;
namespace portal {
class InsurerTabs;
}
struct aa_rec;

// The commands of the page-action scripts: one row a keyword, in the order
// the keywords are tested. The first row whose keyword begins the line runs
// its handler. A handler finishes the line, stops the script at a wait, or
// leaves the rest of its line to the rows below it (the "on" rule), which
// is how one line such as format_daty[dd.MM.yyyy]wait[100] runs two commands.
namespace script_commands {

// The slot timer's interval that each kind of wait chooses. Element waits
// probe the page at this pace and go on at the tick after the probe that
// found the element; a released address or title wait, and a list that
// `match` asked for, go on at the next tick.
inline constexpr int kElementWaitIntervalMs = 1000;
inline constexpr int kPageWaitIntervalMs = 200;
inline constexpr int kMatchIntervalMs = 100;

// What follows a command.
enum class Then {
  Next,       // the line is done; the runner takes the next line
  Stop,       // the script waits (or has ended): the runner returns
  On,         // the keyword tests go on with what the command left of the line
  Suspended,  // its keys are paused on the event loop; the lines go on from there
};

// Where the keyword tests go on after a command that answered Then::On.
enum class GoOn {
  Never,              // the command always finishes its line or stops
  Below,              // from the row below its own
  FromAttrSkladkaOc,  // from "attr_skladka_oc": the page commands qtext to skladka_oc
};

// The keys of a command go out through the runner, which may have to pause in
// the middle of them and go on later from the event loop.
class KeySender {
 public:
  // Sends the plan's keys; false when the plan paused.
  virtual bool send_keys(const InputPlan& plan) = 0;

 protected:
  ~KeySender() = default;
};

// One script line at work: what a handler reads and changes.
struct Line {
  RunnerHost& host;
  portal::InsurerTabs& tabs;  // page code and input of the insurer's tab
  aa_rec& slot;
  int id;               // the insurer id
  int n;                // its slot index
  const QString& rest;  // the script after this line
  QString& second_arg;  // what the last command of this runner call took as its second argument; `change` reads it
  QString& buffer;      // what is left of the line: the handler cuts its arguments from the front
  KeySender& keys;

  // Whether the insurer's tab has a browser: page and input commands do nothing without one.
  bool browser() const;
};

struct Command {
  QStringView keyword;  // compared with the line's beginning, exactly and case-sensitively
  GoOn on;
  Then (*run)(Line& line);
};

inline constexpr std::size_t kCommandCount = 41;

// Every command, in the order the keywords are tested.
const std::array<Command, kCommandCount>& commands();

// The row the keyword tests go on from after row `row` answered Then::On.
std::size_t row_to_go_on_from(std::size_t row);

}  // namespace script_commands
