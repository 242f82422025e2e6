#include "floor_model.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

#include "platform/decimal_digits.h"
#include "portal/run/quote_run.h"
#include "portal/script/key_plan.h"
#include "portal/script/script_commands.h"
#include "portal/script/script_runner.h"
#include "portal/script/script_runner_text.h"

namespace quote_run_bench {

FloorTimings FloorTimings::program() {
  FloorTimings t;
  t.start_tick_ms = portal::QuoteRun::kTimerGoInterval;
  t.first_tick_ms = portal::QuoteRun::kSlotTimerInterval;
  t.probe_interval_ms = script_commands::kElementWaitIntervalMs;
  t.page_wait_ms = script_commands::kPageWaitIntervalMs;
  t.match_ms = script_commands::kMatchIntervalMs;
  return t;
}

namespace {

// The keyword the runner's table finds at the beginning of `text`; empty for none.
QString keyword_of(const QString& text) {
  for (const script_commands::Command& command : script_commands::commands())
    if (begins_with_keyword(text, command.keyword)) return command.keyword.toString();
  return QString();
}

// The first bracketed argument: the text between the first "[" and the "]" after it.
QString argument_of(const QString& text) {
  const qsizetype open = text.indexOf(u'[');
  if (open < 0) return QString();
  const qsizetype close = text.indexOf(u']', open + 1);
  return text.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
}

// The line as the runner reads it: a `format_daty` goes on with what follows its bracket.
struct ScriptLine {
  QString keyword;
  QString text;  // from the keyword on
};

ScriptLine read_line(QString text) {
  while (text.startsWith(u' ')) text.remove(0, 1);
  for (;;) {
    const QString keyword = keyword_of(text);
    if (keyword != QLatin1String("format_daty")) return {keyword, text};
    const qsizetype close = text.indexOf(u']');
    if (close < 0) return {QString(), QString()};
    text = text.mid(close + 1);
  }
}

bool one_of(const QString& keyword, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return keyword == QLatin1String(name); });
}

bool is_element_wait(const QString& k) { return one_of(k, {"objwait", "idobjwait", "innerwait", "idinnerwait"}); }
bool is_premium_read(const QString& k) { return one_of(k, {"skladka_oc", "skladka2_oc", "skladka3_oc"}); }
bool stops_the_script(const QString& k) {
  return is_element_wait(k) || one_of(k, {"exit", "pagewait", "urlwait", "titlewait2", "titlewait3", "titlewait",
                                           "set_auto", "wait", "match"});
}

// The selector an element wait looks for ("#id" for the id waits).
QString awaited_selector(const ScriptLine& line) {
  const QString target = argument_of(line.text);
  return line.keyword.startsWith(QLatin1String("id")) ? QStringLiteral("#") + target : target;
}

// Whether a premium command reads the awaited element before the script waits again.
bool awaits_the_premium(const std::vector<ScriptLine>& lines, std::size_t at) {
  const QString selector = awaited_selector(lines[at]);
  for (std::size_t i = at + 1; i < lines.size(); ++i) {
    if (stops_the_script(lines[i].keyword)) return false;
    if (is_premium_read(lines[i].keyword) && argument_of(lines[i].text) == selector) return true;
  }
  return false;
}

qint64 sum(const std::vector<int>& values) { return std::accumulate(values.begin(), values.end(), qint64(0)); }

}  // namespace

qint64 script_floor_ms(const QString& script, const FloorInputs& in) {
  const FloorTimings& timing = in.timings;
  std::vector<ScriptLine> lines;
  for (const QString& text : script.split(QStringLiteral("\r\n"))) lines.push_back(read_line(text));

  qint64 t = timing.start_tick_ms + timing.first_tick_ms;
  qint64 interval = timing.first_tick_ms;  // the slot timer's, as the last wait set it
  qint64 matcher_done = -1;  // when a matcher that let the script go on early reads its last list
  std::size_t hand_over = 0;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QString& k = lines[i].keyword;
    if (k == QLatin1String("exit")) return t;
    if (one_of(k, {"pagewait", "urlwait", "titlewait2", "titlewait3"})) {
      interval = timing.page_wait_ms;
      t += interval;
    } else if (k == QLatin1String("titlewait")) {
      interval = timing.page_wait_ms;
    } else if (is_element_wait(k)) {
      interval = timing.probe_interval_ms;
      qint64 ready = t;
      if (awaits_the_premium(lines, i)) ready = std::max(ready, t + in.premium_delay_ms);
      ready = std::max(ready, matcher_done);
      matcher_done = -1;
      // The first probe goes out one interval after the wait began; the
      // script goes on at the tick after the probe that found the element.
      // An element that comes later is seen only by a probe strictly after
      // it: the page starts its delay when the click reaches it, which is
      // after the program sent it, so a probe due at the very moment the
      // delay ends always comes too early.
      const qint64 probes = ready > t ? (ready - t) / interval + 1 : 1;
      t += (probes + 1) * interval;
    } else if (k == QLatin1String("set_auto")) {
      const HandOver reads = hand_over < in.hand_overs.size() ? in.hand_overs[hand_over] : HandOver{};
      ++hand_over;
      t += sum(reads.reads_before_release_ms);
      if (!reads.reads_after_release_ms.empty()) matcher_done = t + sum(reads.reads_after_release_ms);
      t += interval;
    } else if (k == QLatin1String("wait")) {
      interval = ScriptRunner::wait_interval(platform::leading_signed_int(argument_of(lines[i].text)), in.speed_factor);
      t += std::max<qint64>(0, interval);
    } else if (k == QLatin1String("match")) {
      interval = timing.match_ms;
      t += interval;
    } else if (k == QLatin1String("entertextenter")) {
      for (const InputStep& step : enter_text_enter_plan(argument_of(lines[i].text))) t += step.pause_ms;
    }
  }
  return t;
}

}  // namespace quote_run_bench
