/*
 * Turns script text into key strokes and timed input plans, and maps strokes to Qt key codes.
 * key_plan handles the three one-character special texts and otherwise makes one stroke per code
 * point; the plan builders wrap those strokes as zero-pause steps and put pause steps between
 * them.
 */
#include "portal/script/key_plan.h"

#include <Qt>

#include "data/text_routines.h"
#include "platform/decimal_digits.h"

namespace {

constexpr int kEnterKey = 13;
constexpr int kTabKey = 9;
constexpr int kDownKey = 40;
constexpr int kEntertextenterPauseMs = 100;

KeyStroke enter_stroke() { return {KeyStroke::Kind::Enter, kEnterKey, QStringLiteral("\r")}; }
KeyStroke tab_stroke() { return {KeyStroke::Kind::Tab, kTabKey, QStringLiteral("\t")}; }

// A carriage return or tab inside a longer text still becomes a real Enter or Tab stroke. Only
// ASCII a-z is shifted by 32, so "é" keeps its own code point as its key.
KeyStroke character_stroke(char32_t code_point) {
  if (code_point == U'\r') return enter_stroke();
  if (code_point == U'\t') return tab_stroke();
  int key = static_cast<int>(code_point);
  if (code_point >= U'a' && code_point <= U'z') key -= 'a' - 'A';
  return {KeyStroke::Kind::Character, key, QString::fromUcs4(&code_point, 1)};
}

void append_strokes(InputPlan& plan, const QString& text) {
  for (const KeyStroke& stroke : key_plan(text)) plan.push_back(InputStep{stroke, 0});
}

// A pause carries a default stroke and counts as a pause only when ms is above 0.
InputStep pause(int ms) { return InputStep{KeyStroke{}, ms}; }

}  // namespace

std::vector<KeyStroke> key_plan(const QString& text) {
  // Only a whole text equal to one of these is special: "a#" gives two character strokes.
  if (text == QStringLiteral("#")) return {enter_stroke()};
  if (text == QStringLiteral("$")) return {tab_stroke()};
  if (text == QStringLiteral("&")) return {KeyStroke{KeyStroke::Kind::Down, kDownKey, QString()}};
  std::vector<KeyStroke> strokes;
  // toUcs4 joins surrogate pairs, so a character outside the BMP is one stroke.
  for (char32_t code_point : text.toUcs4()) strokes.push_back(character_stroke(code_point));
  return strokes;
}

InputPlan text_plan(const QString& value) {
  InputPlan plan;
  append_strokes(plan, value);
  return plan;
}

// "\r" is not "#", so it reaches character_stroke and becomes an Enter stroke.
InputPlan enter_text_enter_plan(const QString& value) {
  InputPlan plan;
  append_strokes(plan, QStringLiteral("\r"));
  plan.push_back(pause(kEntertextenterPauseMs));
  append_strokes(plan, value);
  plan.push_back(pause(kEntertextenterPauseMs));
  append_strokes(plan, QStringLiteral("\r"));
  return plan;
}

InputPlan tab_plan() { return text_plan(QStringLiteral("\t")); }

// For "120, 45", x is read from "120" and y from "45" after trimming.
ClickPoint parse_d_click(const QString& argument) {
  QString rest = argument;
  const QString x = take_token(rest, u',');
  return ClickPoint{platform::leading_signed_int(x), platform::leading_signed_int(trim_spaces(rest))};
}

int qt_key_of(const KeyStroke& stroke) {
  switch (stroke.kind) {
    case KeyStroke::Kind::Enter:
      return Qt::Key_Return;
    case KeyStroke::Kind::Tab:
      return Qt::Key_Tab;
    case KeyStroke::Kind::Down:
      return Qt::Key_Down;
    case KeyStroke::Kind::Character:
      break;
  }
  // Control characters, DEL included, get no printable Qt key but keep their text.
  if (stroke.key < 0x20 || stroke.key == 0x7F) return Qt::Key_unknown;
  return stroke.key;
}
