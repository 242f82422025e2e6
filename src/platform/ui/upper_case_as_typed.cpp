/*
 * Capitalises a line edit's text as the user types. The cursor is kept after the same characters
 * by placing it at the length of the capitalised text that stood before it.
 */
#include "platform/ui/upper_case_as_typed.h"

#include <QLineEdit>
#include <algorithm>

namespace platform {

UpperCased upper_cased_keeping_cursor(const QString& text, int cursor) {
  // A cursor out of range is clamped, so -1 counts as 0.
  const int at = std::clamp(cursor, 0, static_cast<int>(text.size()));
  const QString before = text.left(at).toUpper();
  return {before + text.mid(at).toUpper(), static_cast<int>(before.size())};
}

void upper_case_as_typed(QLineEdit* edit) {
  if (!edit) return;
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const UpperCased upper = upper_cased_keeping_cursor(text, edit->cursorPosition());
    // Text already in capitals is left alone, so the edit's cursor and undo history are not reset
    // by setText.
    if (upper.text == text) return;
    edit->setText(upper.text);
    edit->setCursorPosition(upper.cursor);
  });
}

}  // namespace platform
