/*
 * Checks the platform helpers that deliver synthetic key and mouse events to a widget. Text goes
 * through key_plan into strokes, qt_key_of maps each stroke to a Qt key, and platform::send_key
 * delivers it. Recorder widgets log each event exactly as their handlers receive it, so the tests
 * compare what arrived with what was meant.
 */
#include "portal/tabs/input_events.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "portal/script/key_plan.h"
#include "support/typed_keys.h"

namespace {

// Logs each press, release and move with its position and button.
class ClickRecorder : public QWidget {
 public:
  struct Seen {
    QEvent::Type type;
    QPoint at;
    Qt::MouseButton button;
  };
  std::vector<Seen> seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->position().toPoint(), e->button()}); }
  void mouseReleaseEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->position().toPoint(), e->button()}); }
  void mouseMoveEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->position().toPoint(), e->button()}); }
};

class KeyRecorder : public QWidget {
 public:
  struct Seen {
    QEvent::Type type;
    int key;
    QString text;
    // Defaulted equality lets whole vectors be compared with EXPECT_EQ, and PrintTo makes any
    // mismatch readable.
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
      *os << (s.type == QEvent::KeyPress ? "press " : "release ") << s.key << " \"" << s.text.toStdString() << '"';
    }
  };
  std::vector<Seen> seen;

 protected:
  void keyPressEvent(QKeyEvent* e) override { seen.push_back({e->type(), e->key(), e->text()}); }
  // What a release types is nobody's concern: only its key is noted.
  void keyReleaseEvent(QKeyEvent* e) override { seen.push_back({e->type(), e->key(), QString()}); }
};

// What a widget sees of a script's typing: every letter, digit and the space
// press and release their own key, the press typing the character.
TEST(InputEvents, LettersDigitsAndSpaceArriveAsTheirKeys) {
  for (const test_support::TypedKey& row : test_support::letters_digits_and_space()) {
    // A new widget for each row, so each check sees only the two events of that one character.
    KeyRecorder widget;
    const QString text(row.character);
    for (const KeyStroke& stroke : key_plan(text)) platform::send_key(&widget, qt_key_of(stroke), stroke.text);
    const std::vector<KeyRecorder::Seen> expected = {{QEvent::KeyPress, row.qt_key, text},
                                                     {QEvent::KeyRelease, row.qt_key, QString()}};
    EXPECT_EQ(widget.seen, expected) << text.toStdString();
  }
}

TEST(InputEvents, TypedCharactersArriveAsThemselves) {
  QLineEdit edit;
  // Mixes punctuation with a non-ASCII letter. QLineEdit inserts each press's text, so the field
  // has to read back exactly what was typed.
  const QString typed = QStringLiteral("a$b%c.d#ł&(x");
  for (const KeyStroke& stroke : key_plan(typed)) platform::send_key(&edit, qt_key_of(stroke), stroke.text);
  EXPECT_EQ(edit.text(), typed);
}

TEST(InputEvents, ClickIsPressThenReleaseAtThePoint) {
  ClickRecorder widget;
  // Sized so that the point (100, 200) lies inside the widget.
  widget.resize(300, 300);
  platform::send_left_click(&widget, QPoint(100, 200));
  ASSERT_EQ(widget.seen.size(), 2u);
  EXPECT_EQ(widget.seen[0].type, QEvent::MouseButtonPress);
  EXPECT_EQ(widget.seen[1].type, QEvent::MouseButtonRelease);
  for (const auto& s : widget.seen) {
    EXPECT_EQ(s.at, QPoint(100, 200));
    EXPECT_EQ(s.button, Qt::LeftButton);
  }
}

// Passes as long as none of the three calls crashes on a null target.
TEST(InputEvents, NullTargetIsIgnored) {
  platform::send_key(nullptr, Qt::Key_A, QStringLiteral("a"));
  platform::send_left_click(nullptr, QPoint(1, 1));
  platform::send_key_release(nullptr, Qt::Key_F24);
  SUCCEED();
}

}  // namespace
