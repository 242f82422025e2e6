#pragma once
#include <QString>

class QLineEdit;

namespace platform {

// A text in capitals with the cursor placed after the same characters as
// before. Some letters grow when capitalised ("ß" becomes "SS"), so the
// cursor goes where the capitalised text before it ends, not to its old
// index.
struct UpperCased {
  QString text;
  int cursor = 0;
};
UpperCased upper_cased_keeping_cursor(const QString& text, int cursor);

// Turns what the agent types in `edit` into capitals as it is typed, the
// cursor staying where the agent's text ends.
void upper_case_as_typed(QLineEdit* edit);

}  // namespace platform
