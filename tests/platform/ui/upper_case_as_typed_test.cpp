/*
 * Checks upper-casing that keeps the cursor after the same characters, first as a function on a
 * text and a cursor, then as a hook on a line edit that upper-cases each key as it is typed. A
 * letter such as ß becomes two letters, so a cursor behind it moves on by one and a cursor before
 * it stays where it was.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/upper_case_as_typed.h"

namespace {

// One case: the input text with its cursor index, and the expected upper-cased text with its
// cursor index.
struct Case {
  const char* text;
  int cursor;
  const char* upper;
  int upper_cursor;
};

}  // namespace

TEST(UpperCasedKeepingCursor, TheCursorStaysAfterTheSameCharacters) {
  // Take "straße1234" with the cursor at 5, just after the ß: "ß" becomes "SS", so the cursor
  // moves to 6. A cursor of 99 in a 3-letter text ends at 3.
  const Case cases[] = {
      {"wa12345", 7, "WA12345", 7},
      {"AxB", 2, "AXB", 2},
      {"straße", 6, "STRASSE", 7},         // one letter grows into two
      {"straße1234", 5, "STRASSE1234", 6},  // typed just after the ß
      {"aßb", 1, "ASSB", 1},                // before the growing letter: unmoved
      {"", 0, "", 0},
      {"abc", 99, "ABC", 3},                // out of range: at the end
      {"żółw", 2, "ŻÓŁW", 2},
  };
  for (const Case& c : cases) {
    const platform::UpperCased out = platform::upper_cased_keeping_cursor(QString::fromUtf8(c.text), c.cursor);
    EXPECT_EQ(out.text, QString::fromUtf8(c.upper)) << c.text;
    EXPECT_EQ(out.cursor, c.upper_cursor) << c.text;
  }
}

TEST(UpperCaseAsTyped, TypingLettersThatGrowLeavesTheCursorAtTheEndOfTheTypedText) {
  QLineEdit edit;
  platform::upper_case_as_typed(&edit);
  edit.show();
  // Each character is sent as its own key press with the character as the event text, so the hook
  // sees the text grow one key at a time, and the cursor must end at 11, the full length.
  for (const QChar c : QStringLiteral("straße1234")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&edit, &press);
  }
  EXPECT_EQ(edit.text(), QStringLiteral("STRASSE1234"));
  EXPECT_EQ(edit.cursorPosition(), 11);
}
