#pragma once
#include <QString>
#include <vector>

// What a script's typing turns into, before any widget is involved: the keys
// to press, one after the other, and the pauses between them.
//
// Every character reaches the page as the character it is. The key a page
// sees on key-down and key-up is the character's code, with only a-z
// upper-cased (so "a" is key 65 with the text "a"); three texts of exactly one
// character are keys of their own: "#" is Enter, "$" is Tab and "&" the Down
// arrow. Inside a longer text those characters are typed as themselves.

struct KeyStroke {
  enum class Kind { Character, Enter, Tab, Down };
  Kind kind = Kind::Character;
  int key = 0;   // the key's code: the character's code point (a-z upper-cased), 13, 9 or 40
  QString text;  // what the key types: the character (one code point), "\r", "\t", or nothing for Down

  bool operator==(const KeyStroke&) const = default;
};

// One step of an input plan: a key stroke (key down, character, key up), or a
// pause of `pause_ms` milliseconds before the next step.
struct InputStep {
  KeyStroke stroke;
  int pause_ms = 0;  // > 0: a pause, and `stroke` is not used

  bool is_pause() const { return pause_ms > 0; }
  bool operator==(const InputStep&) const = default;
};

using InputPlan = std::vector<InputStep>;

// The strokes of `send_text`: nothing for an empty text, one stroke per code point.
std::vector<KeyStroke> key_plan(const QString& text);

// `text`: the strokes of the value.
InputPlan text_plan(const QString& value);
// `entertextenter`: Enter, 100 ms, the value's strokes (none for an empty
// value), 100 ms, Enter.
InputPlan enter_text_enter_plan(const QString& value);
// `qtext`'s Tab after setting the field: the text of one tab character.
InputPlan tab_plan();

// The point of `d_click`: the one argument split at its first ","; x from the
// part before it, y from the rest without surrounding blanks, each read as the
// runner reads integers (a missing number is 0).
struct ClickPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ClickPoint&) const = default;
};
ClickPoint parse_d_click(const QString& argument);

// The Qt key code of a stroke: Return, Tab and Down for the three special
// keys; for a character its own key code (Qt's printable keys are the
// character codes, letters upper-case), and "unknown" for control characters,
// which still carry their character as text.
int qt_key_of(const KeyStroke& stroke);
