#include "portal/script/script_commands.h"

#include <QStringList>
#include <optional>

#include "data/text_routines.h"
#include "portal/insurer_tabs.h"
#include "platform/decimal_digits.h"
#include "portal/slots/run_params.h"
#include "portal/slots/run_slot.h"
#include "portal/script/page_commands.h"
#include "portal/script/runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/script/script_runner_text.h"
#include "portal/slots/slot_timer.h"

namespace script_commands {

bool Line::browser() const { return tabs.has_browser(id); }

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Argument splitting over the line buffer: the buffer keeps what follows.
void skip_to_arguments(Line& line) { take_token(line.buffer, u'['); }
QString middle_argument(Line& line) { return take_token(line.buffer, u','); }
QString last_argument(Line& line) { return take_token(line.buffer, u']'); }
// The last argument of raw, attr_skladka_oc, attrtext and attrclick: the whole
// rest without its last character (meant to be the "]"), so it may hold "]" and ",".
QString whole_rest_argument(const Line& line) { return line.buffer.isEmpty() ? QString() : line.buffer.chopped(1); }

// The value of a script argument (a template variable, or the text itself).
QString value_of(Line& line, const QString& argument) { return line.host.z_bazy(argument, line.id, line.n); }

void run_code(Line& line, const QStringList& pieces) {
  for (const QString& code : pieces) line.tabs.run_page_code(line.id, code);
}

// Page commands that go on leave their page code in the buffer, which begins
// with no keyword; without a browser the text after their "]" stays there.
void leave_code(Line& line, const QStringList& pieces) { line.buffer = pieces.isEmpty() ? QString() : pieces.last(); }

void run_and_leave(Line& line, const QStringList& pieces) {
  run_code(line, pieces);
  leave_code(line, pieces);
}

// A premium reading: its answer comes later, and the script's end waits for
// it (see ScriptRunner), so a reading that reached the page is counted.
// Counted before it goes out: a page may answer before the call returns.
void read_premium_and_leave(Line& line, const QStringList& pieces, int variant) {
  line.slot.premium_reads.sent(variant);
  bool sent = !pieces.isEmpty();
  for (const QString& code : pieces) sent = line.tabs.run_page_code(line.id, code) && sent;
  if (!sent) line.slot.premium_reads.answered(variant);  // it never reached a page
  leave_code(line, pieces);
}

void set_timer(aa_rec& slot, int interval, std::optional<bool> enabled) {
  if (!slot.t) return;
  slot.t->set_interval(interval);
  if (enabled) slot.t->set_enabled(*enabled);
}

// --- control and waiting commands

Then comment(Line&) { return Then::Next; }

Then exit_script(Line& line) {
  line.slot.s.clear();
  line.slot.working = false;
  return Then::Stop;
}

// pagewait and urlwait: the address change that contains the text resumes the script.
Then page_wait(Line& line) {
  skip_to_arguments(line);
  const QString text = last_argument(line);
  line.slot.s = line.rest;
  line.slot.pagewait = text;
  set_timer(line.slot, kPageWaitIntervalMs, std::nullopt);
  line.slot.working = false;
  return Then::Stop;
}

enum class ElementWait { Element, Content };

// The slot timer probes the page every second for the element ("*" marks an element id).
Then element_wait(Line& line, ElementWait kind, bool by_id) {
  skip_to_arguments(line);
  const QString target = last_argument(line);
  const QString wanted = by_id ? QStringLiteral("*") + target : target;
  aa_rec& slot = line.slot;
  slot.s = line.rest;
  slot.wait_tick = 0;
  if (kind == ElementWait::Element) {
    slot.innerwait.clear();
    slot.objwait = wanted;
  } else {
    slot.objwait.clear();
    slot.innerwait = wanted;
  }
  set_timer(slot, kElementWaitIntervalMs, true);
  return Then::Stop;
}

Then objwait(Line& line) { return element_wait(line, ElementWait::Element, false); }
Then idobjwait(Line& line) { return element_wait(line, ElementWait::Element, true); }
Then innerwait(Line& line) { return element_wait(line, ElementWait::Content, false); }
Then idinnerwait(Line& line) { return element_wait(line, ElementWait::Content, true); }

// titlewait2 and titlewait3 wait for the next title change, even when the
// last title already holds the text; titlewait3 forgets the last title too.
Then new_title_wait(Line& line, bool forget_last_title) {
  skip_to_arguments(line);
  const QString text = last_argument(line);
  line.slot.s = line.rest;
  line.slot.titlewait = text;
  if (forget_last_title) line.slot.lasttitle.clear();
  set_timer(line.slot, kPageWaitIntervalMs, std::nullopt);
  line.slot.working = false;
  return Then::Stop;
}

Then titlewait2(Line& line) { return new_title_wait(line, false); }
Then titlewait3(Line& line) { return new_title_wait(line, true); }

Then titlewait(Line& line) {
  skip_to_arguments(line);
  const QString text = last_argument(line);
  aa_rec& slot = line.slot;
  slot.s = line.rest;
  set_timer(slot, kPageWaitIntervalMs, std::nullopt);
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

// --- parameter commands

Then format_daty(Line& line) {
  line.slot.s = line.rest;
  skip_to_arguments(line);
  line.slot.format_daty = last_argument(line);
  return Then::On;
}

// A range line of the script; its value is what the later keyword tests of
// the line look at.
template <int N>
Then range_command(Line& line, qsizetype keyword_length, OneBased<zakres_rec, N>& table) {
  line.slot.s = line.rest;
  line.buffer = read_range_into(line.buffer.mid(keyword_length), table).entry.v;
  return Then::On;
}

Then pojemnosc(Line& line) { return range_command(line, 9, line.slot.pojemnosc); }
Then drzwi(Line& line) { return range_command(line, 5, line.slot.drzwi); }

// --- hand-over and pause

Then set_auto(Line& line) {
  line.slot.s = line.rest;
  line.host.set_auto(line.n);
  return Then::Stop;
}

Then wait(Line& line) {
  skip_to_arguments(line);
  const int ms = platform::leading_signed_int(last_argument(line));
  aa_rec& slot = line.slot;
  slot.s = line.rest;
  slot.objwait.clear();
  slot.innerwait.clear();
  set_timer(slot, ScriptRunner::wait_interval(ms, slot.wait), true);
  return Then::Stop;
}

// --- page commands that go on with their page code

Then qtext(Line& line) {
  skip_to_arguments(line);
  const QString variable = middle_argument(line);
  const QString selector = last_argument(line);
  line.second_arg = selector;
  if (line.browser()) {
    const QStringList code = page_commands::qtext(selector, value_of(line, variable));
    run_code(line, code);
    line.keys.send_keys(tab_plan());
    leave_code(line, code);
  }
  return Then::On;
}

Then radioclick(Line& line) {
  skip_to_arguments(line);
  const QString variable = middle_argument(line);
  const QString ranges = middle_argument(line);
  const QString selectors = last_argument(line);
  line.second_arg = ranges;
  if (line.browser()) {
    // The range list is used up while its ranges are walked.
    line.second_arg.clear();
    const int x = platform::leading_signed_int(value_of(line, variable));
    QStringList code;
    if (const std::optional<QString> chosen = page_commands::radio_choice(x, ranges, selectors))
      code = page_commands::radioclick(*chosen);
    run_and_leave(line, code);
  }
  return Then::On;
}

Then check(Line& line) {
  skip_to_arguments(line);
  const QString selector = last_argument(line);
  line.second_arg = selector;
  if (line.browser()) run_and_leave(line, page_commands::check(selector));
  return Then::On;
}

Then raw(Line& line) {
  skip_to_arguments(line);
  line.buffer = whole_rest_argument(line);
  if (line.browser()) line.tabs.run_page_code(line.id, line.buffer);
  return Then::On;
}

enum class Premium { First, Second, Third };

Then premium_reader(Line& line, Premium which) {
  skip_to_arguments(line);
  const QString selector = last_argument(line);
  aa_rec& slot = line.slot;
  QString tag;
  // The selector is kept even without a browser: the refresh reads it again.
  switch (which) {
    case Premium::First:
      slot.skladka_oc = selector;
      tag = page_commands::premium_tag(line.n, line.id);
      break;
    case Premium::Second:
      slot.skladka2_oc = selector;
      tag = page_commands::premium2_tag(line.n, line.id);
      break;
    case Premium::Third:
      slot.skladka3_oc = selector;
      tag = page_commands::premium3_tag(line.n, line.id);
      break;
  }
  if (line.browser()) read_premium_and_leave(line, page_commands::skladka_oc(selector, tag), static_cast<int>(which) + 1);
  return Then::On;
}

Then skladka_oc(Line& line) { return premium_reader(line, Premium::First); }
Then skladka2_oc(Line& line) { return premium_reader(line, Premium::Second); }
Then skladka3_oc(Line& line) { return premium_reader(line, Premium::Third); }

Then attr_skladka_oc(Line& line) {
  skip_to_arguments(line);
  const QString attribute = middle_argument(line);
  const QString value = whole_rest_argument(line);
  line.second_arg = value;
  line.slot.skladka_oc.clear();  // a later refresh has no selector to read again
  line.buffer = value;
  if (line.browser())
    read_premium_and_leave(line, page_commands::attr_skladka_oc(attribute, value, page_commands::premium_tag(line.n, line.id)),
                           1);
  return Then::On;
}

Then select(Line& line) {
  skip_to_arguments(line);
  const QString option_text = middle_argument(line);  // never a variable
  const QString selector = last_argument(line);
  line.second_arg = selector;
  if (line.browser()) run_and_leave(line, page_commands::select(option_text, selector));
  return Then::On;
}

// --- commands that finish their line

// idtext, itext and atext: [variable, element id or selector].
template <QStringList (*Code)(const QString& target, const QString& value)>
Then set_field(Line& line) {
  skip_to_arguments(line);
  const QString variable = middle_argument(line);
  const QString target = last_argument(line);
  line.second_arg = target;
  if (line.browser()) run_code(line, Code(target, value_of(line, variable)));
  return Then::Next;
}

Then attrtext(Line& line) {
  skip_to_arguments(line);
  const QString variable = middle_argument(line);
  const QString attribute = middle_argument(line);
  const QString attribute_value = whole_rest_argument(line);
  line.second_arg = attribute;
  if (line.browser())
    run_code(line, page_commands::attrtext(variable, attribute, attribute_value, value_of(line, variable)));
  return Then::Next;
}

Then entertextenter(Line& line) {
  skip_to_arguments(line);
  const QString variable = last_argument(line);
  if (!line.browser()) return Then::Next;
  return line.keys.send_keys(enter_text_enter_plan(value_of(line, variable))) ? Then::Next : Then::Suspended;
}

Then text(Line& line) {
  skip_to_arguments(line);
  const QString variable = last_argument(line);
  if (line.browser()) line.keys.send_keys(text_plan(value_of(line, variable)));
  return Then::Next;
}

Then change(Line& line) {
  if (line.browser()) run_code(line, page_commands::change(line.second_arg));
  return Then::Next;
}

Then match(Line& line) {
  skip_to_arguments(line);
  const QString variable = middle_argument(line);
  const QString selector = last_argument(line);
  // The list's answer restarts the timer; the script then resumes at the
  // 2_match line, which carries the variable the matcher needs.
  line.slot.s = QStringLiteral("2_match[") + variable + QStringLiteral("]") + kCrLf + line.rest;
  set_timer(line.slot, kMatchIntervalMs, false);
  if (line.browser()) run_code(line, page_commands::match(selector, page_commands::match_tag(line.n)));
  return Then::Stop;
}

Then match_resumed(Line& line) {
  line.slot.s = line.rest;
  return Then::Next;
}

Then d_click(Line& line) {
  skip_to_arguments(line);
  const ClickPoint point = parse_d_click(last_argument(line));
  if (line.browser()) line.tabs.send_click(line.id, QPoint(point.x, point.y));
  return Then::Next;
}

Then click(Line& line) {
  skip_to_arguments(line);
  const QString selector = last_argument(line);
  // This button opens a document in a pop-up that must not leave the tab.
  if (selector == QStringLiteral("#btnDocumentBlue")) line.slot.nopopup = true;
  if (line.browser()) run_code(line, page_commands::click(selector));
  return Then::Next;
}

Then attrclick(Line& line) {
  skip_to_arguments(line);
  const QString attribute = middle_argument(line);
  const QString value = whole_rest_argument(line);
  line.second_arg = value;
  if (line.browser()) run_code(line, page_commands::attrclick(attribute, value));
  return Then::Next;
}

// idclick, idfocus, focus and blur: one target, one piece of code.
template <QStringList (*Code)(const QString&)>
Then on_one_element(Line& line) {
  skip_to_arguments(line);
  const QString target = last_argument(line);
  if (line.browser()) run_code(line, Code(target));
  return Then::Next;
}

}  // namespace

const std::array<Command, kCommandCount>& commands() {
  // "titlewait" begins "titlewait2" and "titlewait3" and so is tested after
  // them; no other keyword begins another.
  static constexpr std::array<Command, kCommandCount> kCommands = {{
      {u";", GoOn::Never, comment},
      {u"exit", GoOn::Never, exit_script},
      {u"pagewait", GoOn::Never, page_wait},
      {u"urlwait", GoOn::Never, page_wait},
      {u"objwait", GoOn::Never, objwait},
      {u"idobjwait", GoOn::Never, idobjwait},
      {u"innerwait", GoOn::Never, innerwait},
      {u"idinnerwait", GoOn::Never, idinnerwait},
      {u"titlewait2", GoOn::Never, titlewait2},
      {u"titlewait3", GoOn::Never, titlewait3},
      {u"titlewait", GoOn::Below, titlewait},
      {u"format_daty", GoOn::Below, format_daty},
      {u"pojemnosc", GoOn::Below, pojemnosc},
      {u"drzwi", GoOn::Below, drzwi},
      {u"set_auto", GoOn::Never, set_auto},
      {u"wait", GoOn::Never, wait},
      {u"qtext", GoOn::FromAttrSkladkaOc, qtext},
      {u"radioclick", GoOn::FromAttrSkladkaOc, radioclick},
      {u"check", GoOn::FromAttrSkladkaOc, check},
      {u"raw", GoOn::FromAttrSkladkaOc, raw},
      {u"skladka_oc", GoOn::FromAttrSkladkaOc, skladka_oc},
      {u"attr_skladka_oc", GoOn::Below, attr_skladka_oc},
      {u"skladka2_oc", GoOn::Below, skladka2_oc},
      {u"skladka3_oc", GoOn::Below, skladka3_oc},
      {u"select", GoOn::Below, select},
      {u"idtext", GoOn::Never, set_field<page_commands::idtext>},
      {u"itext", GoOn::Never, set_field<page_commands::itext>},
      {u"atext", GoOn::Never, set_field<page_commands::itext>},
      {u"attrtext", GoOn::Never, attrtext},
      {u"entertextenter", GoOn::Never, entertextenter},
      {u"text", GoOn::Never, text},
      {u"change", GoOn::Never, change},
      {u"match", GoOn::Never, match},
      {u"2_match", GoOn::Never, match_resumed},
      {u"d_click", GoOn::Never, d_click},
      {u"click", GoOn::Never, click},
      {u"attrclick", GoOn::Never, attrclick},
      {u"idclick", GoOn::Never, on_one_element<page_commands::idclick>},
      {u"idfocus", GoOn::Never, on_one_element<page_commands::idfocus>},
      {u"focus", GoOn::Never, on_one_element<page_commands::focus>},
      {u"blur", GoOn::Never, on_one_element<page_commands::blur>},
  }};
  return kCommands;
}

std::size_t row_to_go_on_from(std::size_t row) {
  const std::array<Command, kCommandCount>& table = commands();
  if (table[row].on != GoOn::FromAttrSkladkaOc) return row + 1;
  for (std::size_t r = 0; r < table.size(); ++r)
    if (table[r].keyword == u"attr_skladka_oc") return r;
  return table.size();
}

}  // namespace script_commands
