#include "portal/script/script_runner.h"

#include <QStringList>
#include <QTimer>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "data/text_routines.h"
#include "portal/insurer_tabs.h"
#include "portal/script/page_commands.h"
#include "portal/run/run_params.h"
#include "portal/run/run_slot.h"
#include "portal/script/runner_host.h"
#include "portal/script/script_runner_text.h"
#include "portal/script/slot_timer.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The keywords in the order they are tested; the first that begins the line
// runs. "titlewait" begins two other keywords and so comes after them.
enum Row {
  kComment = 1, kExit, kPagewait, kUrlwait, kObjwait, kIdobjwait, kInnerwait, kIdinnerwait, kTitlewait2,
  kTitlewait3, kTitlewait, kFormatDaty, kPojemnosc, kDrzwi, kSetAuto, kWait, kQtext, kRadioclick, kCheck, kRaw,
  kSkladkaOc, kAttrSkladkaOc, kSkladka2Oc, kSkladka3Oc, kSelect, kIdtext, kItext, kAtext, kAttrtext,
  kEntertextenter, kText, kChange, kMatch, k2Match, kDClick, kClick, kAttrclick, kIdclick, kIdfocus, kFocus,
  kBlur, kRowCount = kBlur
};

const std::array<QString, kRowCount + 1>& keywords() {
  static const std::array<QString, kRowCount + 1> table = {
      QString(),           QStringLiteral(";"),           QStringLiteral("exit"),
      QStringLiteral("pagewait"),    QStringLiteral("urlwait"),      QStringLiteral("objwait"),
      QStringLiteral("idobjwait"),   QStringLiteral("innerwait"),    QStringLiteral("idinnerwait"),
      QStringLiteral("titlewait2"),  QStringLiteral("titlewait3"),   QStringLiteral("titlewait"),
      QStringLiteral("format_daty"), QStringLiteral("pojemnosc"),    QStringLiteral("drzwi"),
      QStringLiteral("set_auto"),    QStringLiteral("wait"),         QStringLiteral("qtext"),
      QStringLiteral("radioclick"),  QStringLiteral("check"),        QStringLiteral("raw"),
      QStringLiteral("skladka_oc"),  QStringLiteral("attr_skladka_oc"), QStringLiteral("skladka2_oc"),
      QStringLiteral("skladka3_oc"), QStringLiteral("select"),       QStringLiteral("idtext"),
      QStringLiteral("itext"),       QStringLiteral("atext"),        QStringLiteral("attrtext"),
      QStringLiteral("entertextenter"), QStringLiteral("text"),      QStringLiteral("change"),
      QStringLiteral("match"),       QStringLiteral("2_match"),      QStringLiteral("d_click"),
      QStringLiteral("click"),       QStringLiteral("attrclick"),    QStringLiteral("idclick"),
      QStringLiteral("idfocus"),     QStringLiteral("focus"),        QStringLiteral("blur")};
  return table;
}

// Where the keyword tests go on after a command that does not finish its
// line: the page commands of rows qtext..skladka_oc all go on from
// attr_skladka_oc, every other such command from the row below it.
int row_after_on(int row) { return (row >= kQtext && row <= kSkladkaOc) ? kAttrSkladkaOc : row + 1; }

// Argument splitting over the line buffer: the buffer keeps what follows.
void skip_to_arguments(QString& buffer) { take_token(buffer, u'['); }
QString middle_argument(QString& buffer) { return take_token(buffer, u','); }
QString last_argument(QString& buffer) { return take_token(buffer, u']'); }
// The last argument of raw, attr_skladka_oc, attrtext and attrclick: the whole
// rest without its last character (meant to be the "]"), so it may hold "]" and ",".
QString whole_rest_argument(const QString& buffer) { return buffer.isEmpty() ? QString() : buffer.chopped(1); }

// A range line of the script; its value is what the later keyword tests of
// the line look at.
template <int N>
void read_range_command(QString& buffer, int keyword_length, OneBased<zakres_rec, N>& table) {
  buffer = read_range_into(buffer.mid(keyword_length), table).entry.v;
}

void set_timer(aa_rec& slot, int interval, std::optional<bool> enabled) {
  if (!slot.t) return;
  slot.t->set_interval(interval);
  if (enabled) slot.t->set_enabled(*enabled);
}

}  // namespace

struct ScriptRunner::Call {
  int id = 0;
  int n = 0;            // slot index
  QString rest;         // the lines not yet run
  QString second_arg;   // what the last command took as its second argument; read by `change`
};

ScriptRunner::ScriptRunner(RunnerHost& host, portal::InsurerTabs& tabs)
    : host_(host), tabs_(tabs), alive_(std::make_shared<int>(0)) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::wait_interval(int ms, int factor) {
  const double stretched = static_cast<double>(ms) + std::llround(static_cast<double>(ms) * factor * 0.4);
  if (stretched > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (stretched < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(stretched);
}

QString ScriptRunner::warta_second_script() {
  static const QString kGrid =
      QStringLiteral(".variant-tile__body__grid > tbody:nth-child(2) > tr:nth-child(1) > td:nth-child(%1) > "
                     "variant-checkbox-info:nth-child(1) > div:nth-child(1) > ng-transclude:nth-child(1) > "
                     "span:nth-child(2)");
  const QStringList lines = {
      QStringLiteral("click[#OC-CHECKBOX]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("click[#variant-bonus-OCZK]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("click[#variant-bonus-NNW]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("click[#footer-button-recalculate-policy]"),
      QStringLiteral("innerwait[") + kGrid.arg(2) + QStringLiteral("]"),
      QStringLiteral("wait[1000]"),
      QStringLiteral("skladka_oc[") + kGrid.arg(2) + QStringLiteral("]"),
      QStringLiteral("skladka2_oc[") + kGrid.arg(3) + QStringLiteral("]"),
      QStringLiteral("skladka3_oc[") + kGrid.arg(4) + QStringLiteral("]"),
      QStringLiteral("wait[100]")};
  return lines.join(kCrLf);
}

bool ScriptRunner::in_pause(int id) const {
  const auto it = pauses_.find(id);
  return it != pauses_.end() && pause_belongs_to_current_run(it->second, id);
}

bool ScriptRunner::pause_belongs_to_current_run(const Pause& pause, int id) const {
  const int n = host_.slot_table().aa_by_id(id);
  if (n == 0) return false;
  const aa_rec& slot = host_.slot_table().aa[n];
  if (!pause.had_timer) return !slot.t;
  const std::shared_ptr<SlotTimer> timer = pause.timer.lock();
  return timer && timer == slot.t;
}

void ScriptRunner::make_step(int id) {
  SlotTable& table = host_.slot_table();
  const int n = table.aa_by_id(id);
  if (n == 0) return;
  if (const auto it = pauses_.find(id); it != pauses_.end()) {
    // The lines of an earlier call are still running after their pause; a
    // second runner on the same slot would run the same lines twice.
    if (pause_belongs_to_current_run(it->second, id)) return;
    pauses_.erase(it);  // left over from a previous run
  }
  run_lines(Call{id, n, table.aa[n].s, QString()});
}

void ScriptRunner::run_lines(Call call) {
  for (;;) {
    if (host_.stop_work()) call.rest.clear();
    if (call.rest.isEmpty()) {
      end_of_script(call);
      return;
    }
    const QString line = take_token_str(call.rest, kCrLf);
    const Then then = run_line(call, line);
    if (then == Then::Stop || then == Then::Suspended) return;
  }
}

ScriptRunner::Then ScriptRunner::run_line(Call& call, const QString& line) {
  QString buffer = line;
  int row = 1;
  while (row <= kRowCount) {
    if (!begins_with_keyword(buffer, keywords()[row])) {
      ++row;
      continue;
    }
    const Then then = run_command(row, call, buffer);
    if (then != Then::On) return then;
    row = row_after_on(row);
  }
  return Then::Next;
}

void ScriptRunner::run_code(const Call& call, const QStringList& pieces) {
  for (const QString& code : pieces) tabs_.run_page_code(call.id, code);
}

ScriptRunner::Then ScriptRunner::run_command(int row, Call& call, QString& buffer) {
  aa_rec& slot = host_.slot_table().aa[call.n];
  const bool browser = row > kWait && tabs_.has_browser(call.id);
  // Page commands marked to go on leave their page code in the buffer, which
  // begins with no keyword; without a browser the text after their "]" stays.
  auto leave_code = [&buffer](const QStringList& pieces) { buffer = pieces.isEmpty() ? QString() : pieces.last(); };
  auto run_and_leave = [&](const QStringList& pieces) {
    run_code(call, pieces);
    leave_code(pieces);
  };

  switch (row) {
    case kComment:
      return Then::Next;

    case kExit:
      slot.s.clear();
      slot.working = false;
      return Then::Stop;

    case kPagewait:
    case kUrlwait: {
      skip_to_arguments(buffer);
      const QString text = last_argument(buffer);
      slot.s = call.rest;
      slot.pagewait = text;
      set_timer(slot, 200, std::nullopt);
      slot.working = false;
      return Then::Stop;
    }

    case kObjwait:
    case kIdobjwait:
    case kInnerwait:
    case kIdinnerwait: {
      skip_to_arguments(buffer);
      const QString target = last_argument(buffer);
      const bool by_id = row == kIdobjwait || row == kIdinnerwait;
      const QString wanted = by_id ? QStringLiteral("*") + target : target;
      slot.s = call.rest;
      slot.wait_tick = 0;
      if (row == kObjwait || row == kIdobjwait) {
        slot.innerwait.clear();
        slot.objwait = wanted;
      } else {
        slot.objwait.clear();
        slot.innerwait = wanted;
      }
      set_timer(slot, 1000, true);
      return Then::Stop;
    }

    case kTitlewait2:
    case kTitlewait3: {
      skip_to_arguments(buffer);
      const QString text = last_argument(buffer);
      slot.s = call.rest;
      slot.titlewait = text;
      if (row == kTitlewait3) slot.lasttitle.clear();
      set_timer(slot, 200, std::nullopt);
      slot.working = false;
      return Then::Stop;
    }

    case kTitlewait: {
      skip_to_arguments(buffer);
      const QString text = last_argument(buffer);
      slot.s = call.rest;
      set_timer(slot, 200, std::nullopt);
      if (script_contains(slot.lasttitle, text)) {
        // Satisfied at once: no wait stays pending, so a later title change
        // cannot restart this script in the middle of another wait.
        slot.titlewait.clear();
        return Then::On;
      }
      slot.titlewait = text;
      slot.working = false;
      return Then::Stop;
    }

    case kFormatDaty: {
      slot.s = call.rest;
      skip_to_arguments(buffer);
      slot.format_daty = last_argument(buffer);
      return Then::On;
    }

    case kPojemnosc:
      slot.s = call.rest;
      read_range_command(buffer, 9, slot.pojemnosc);
      return Then::On;

    case kDrzwi:
      slot.s = call.rest;
      read_range_command(buffer, 5, slot.drzwi);
      return Then::On;

    case kSetAuto:
      slot.s = call.rest;
      host_.set_auto(call.n);
      return Then::Stop;

    case kWait: {
      skip_to_arguments(buffer);
      const int ms = script_int(last_argument(buffer));
      slot.s = call.rest;
      slot.objwait.clear();
      slot.innerwait.clear();
      set_timer(slot, wait_interval(ms, slot.wait), true);
      return Then::Stop;
    }

    case kQtext: {
      skip_to_arguments(buffer);
      const QString variable = middle_argument(buffer);
      const QString selector = last_argument(buffer);
      call.second_arg = selector;
      if (browser) {
        const QStringList code = page_commands::qtext(selector, host_.z_bazy(variable, call.id, call.n));
        run_code(call, code);
        play(call, tab_plan(), 0);
        leave_code(code);
      }
      return Then::On;
    }

    case kRadioclick: {
      skip_to_arguments(buffer);
      const QString variable = middle_argument(buffer);
      const QString ranges = middle_argument(buffer);
      const QString selectors = last_argument(buffer);
      call.second_arg = ranges;
      if (browser) {
        // The range list is used up while its ranges are walked.
        call.second_arg.clear();
        const int x = script_int(host_.z_bazy(variable, call.id, call.n));
        QStringList code;
        if (const std::optional<QString> chosen = page_commands::radio_choice(x, ranges, selectors))
          code = page_commands::radioclick(*chosen);
        run_code(call, code);
        leave_code(code);
      }
      return Then::On;
    }

    case kCheck: {
      skip_to_arguments(buffer);
      const QString selector = last_argument(buffer);
      call.second_arg = selector;
      if (browser) {
        run_and_leave(page_commands::check(selector));
      }
      return Then::On;
    }

    case kRaw: {
      skip_to_arguments(buffer);
      buffer = whole_rest_argument(buffer);
      if (browser) tabs_.run_page_code(call.id, buffer);
      return Then::On;
    }

    case kSkladkaOc:
    case kSkladka2Oc:
    case kSkladka3Oc: {
      skip_to_arguments(buffer);
      const QString selector = last_argument(buffer);
      QString tag;
      if (row == kSkladkaOc) {
        slot.skladka_oc = selector;
        tag = page_commands::premium_tag(call.n, call.id);
      } else if (row == kSkladka2Oc) {
        slot.skladka2_oc = selector;
        tag = page_commands::premium2_tag(call.n, call.id);
      } else {
        slot.skladka3_oc = selector;
        tag = page_commands::premium3_tag(call.n, call.id);
      }
      if (browser) {
        run_and_leave(page_commands::skladka_oc(selector, tag));
      }
      return Then::On;
    }

    case kAttrSkladkaOc: {
      skip_to_arguments(buffer);
      const QString attribute = middle_argument(buffer);
      const QString value = whole_rest_argument(buffer);
      call.second_arg = value;
      slot.skladka_oc.clear();  // a later refresh has no selector to read again
      buffer = value;
      if (browser) {
        run_and_leave(page_commands::attr_skladka_oc(attribute, value, page_commands::premium_tag(call.n, call.id)));
      }
      return Then::On;
    }

    case kSelect: {
      skip_to_arguments(buffer);
      const QString option_text = middle_argument(buffer);
      const QString selector = last_argument(buffer);
      call.second_arg = selector;
      if (browser) {
        run_and_leave(page_commands::select(option_text, selector));
      }
      return Then::On;
    }

    case kIdtext:
    case kItext:
    case kAtext: {
      skip_to_arguments(buffer);
      const QString variable = middle_argument(buffer);
      const QString target = last_argument(buffer);
      call.second_arg = target;
      if (browser) {
        const QString value = host_.z_bazy(variable, call.id, call.n);
        run_code(call, row == kIdtext ? page_commands::idtext(target, value) : page_commands::itext(target, value));
      }
      return Then::Next;
    }

    case kAttrtext: {
      skip_to_arguments(buffer);
      const QString variable = middle_argument(buffer);
      const QString attribute = middle_argument(buffer);
      const QString attribute_value = whole_rest_argument(buffer);
      call.second_arg = attribute;
      if (browser)
        run_code(call, page_commands::attrtext(variable, attribute, attribute_value,
                                               host_.z_bazy(variable, call.id, call.n)));
      return Then::Next;
    }

    case kEntertextenter: {
      skip_to_arguments(buffer);
      const QString variable = last_argument(buffer);
      if (!browser) return Then::Next;
      const InputPlan plan = enter_text_enter_plan(host_.z_bazy(variable, call.id, call.n));
      return play(call, plan, 0) ? Then::Next : Then::Suspended;
    }

    case kText: {
      skip_to_arguments(buffer);
      const QString variable = last_argument(buffer);
      if (browser) play(call, text_plan(host_.z_bazy(variable, call.id, call.n)), 0);
      return Then::Next;
    }

    case kChange:
      if (browser) run_code(call, page_commands::change(call.second_arg));
      return Then::Next;

    case kMatch: {
      skip_to_arguments(buffer);
      const QString variable = middle_argument(buffer);
      const QString selector = last_argument(buffer);
      // The list's answer restarts the timer; the script then resumes at the
      // 2_match line, which carries the variable the matcher needs.
      slot.s = QStringLiteral("2_match[") + variable + QStringLiteral("]") + kCrLf + call.rest;
      set_timer(slot, 100, false);
      if (browser) run_code(call, page_commands::match(selector, page_commands::match_tag(call.n)));
      return Then::Stop;
    }

    case k2Match:
      slot.s = call.rest;
      return Then::Next;

    case kDClick: {
      skip_to_arguments(buffer);
      const ClickPoint point = parse_d_click(last_argument(buffer));
      if (browser) tabs_.send_click(call.id, QPoint(point.x, point.y));
      return Then::Next;
    }

    case kClick: {
      skip_to_arguments(buffer);
      const QString selector = last_argument(buffer);
      // This button opens a document in a pop-up that must not leave the tab.
      if (selector == QStringLiteral("#btnDocumentBlue")) slot.nopopup = true;
      if (browser) run_code(call, page_commands::click(selector));
      return Then::Next;
    }

    case kAttrclick: {
      skip_to_arguments(buffer);
      const QString attribute = middle_argument(buffer);
      const QString value = whole_rest_argument(buffer);
      call.second_arg = value;
      if (browser) run_code(call, page_commands::attrclick(attribute, value));
      return Then::Next;
    }

    case kIdclick:
    case kIdfocus:
    case kFocus:
    case kBlur: {
      skip_to_arguments(buffer);
      const QString target = last_argument(buffer);
      if (!browser) return Then::Next;
      if (row == kIdclick) run_code(call, page_commands::idclick(target));
      else if (row == kIdfocus) run_code(call, page_commands::idfocus(target));
      else if (row == kFocus) run_code(call, page_commands::focus(target));
      else run_code(call, page_commands::blur(target));
      return Then::Next;
    }

    default:
      return Then::Next;
  }
}

void ScriptRunner::end_of_script(const Call& call) {
  SlotTable& table = host_.slot_table();
  host_.wstaw_kwota_oc(call.n);
  aa_rec& slot = table.aa[call.n];
  if (slot.ozn == QStringLiteral("Warta") && parse_amount(slot.kwota_oc) == 0) {
    // Warta hides its premium behind a variant page; the second script opens
    // it. Renaming the slot makes that happen once per run.
    slot.s = warta_second_script();
    slot.ozn = QStringLiteral("Warta1");
    make_step(call.id);
    return;
  }
  slot.working = false;
}

bool ScriptRunner::play(Call& call, const InputPlan& plan, std::size_t from) {
  for (std::size_t i = from; i < plan.size(); ++i) {
    if (plan[i].is_pause()) {
      const aa_rec& slot = host_.slot_table().aa[call.n];
      const std::uint64_t token = ++next_token_;
      pauses_[call.id] = Pause{token, slot.t, static_cast<bool>(slot.t)};
      std::weak_ptr<int> alive = alive_;
      auto go_on = [this, alive, call, plan, i, token]() {
        if (alive.expired()) return;  // the runner itself is gone
        resume(call, plan, i + 1, token);
      };
      // The pause counts from the moment the keys before it went out, so it
      // lives in the tab's ordered path; without a tab it is a plain timer.
      if (!tabs_.pause_input(call.id, plan[i].pause_ms, go_on)) QTimer::singleShot(plan[i].pause_ms, go_on);
      return false;
    }
    // The tab may have closed during a pause: then the keys go nowhere.
    if (tabs_.has_browser(call.id)) tabs_.send_key(call.id, plan[i].stroke);
  }
  return true;
}

void ScriptRunner::resume(Call call, const InputPlan& plan, std::size_t from, std::uint64_t token) {
  const auto it = pauses_.find(call.id);
  if (it == pauses_.end() || it->second.token != token) return;
  const bool same_run = pause_belongs_to_current_run(it->second, call.id) &&
                        host_.slot_table().aa_by_id(call.id) == call.n;
  pauses_.erase(it);
  // A new run has reset the slot meanwhile: this script is over.
  if (!same_run) return;
  // The command's remaining keys go only to a tab that is still there; the
  // script itself goes on as it does for any command without a browser.
  if (!host_.stop_work() && tabs_.has_browser(call.id) && !play(call, plan, from)) return;
  run_lines(std::move(call));
}
