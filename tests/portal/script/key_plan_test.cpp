/*
 * Tests how text for a page field turns into key strokes. key_plan makes one stroke per code
 * point. A lone "#", "$" or "&" becomes Enter, Tab or Down, and CR and tab are always Enter and
 * Tab. qt_key_of maps a stroke to a Qt key. The input plans wrap a value in Enter keys with pauses
 * of 100, and parse_d_click reads an "x,y" point.
 */
#include "portal/script/key_plan.h"

#include <gtest/gtest.h>

#include <Qt>

#include "support/typed_keys.h"

namespace {

using Kind = KeyStroke::Kind;

// A character stroke carries the key code and the text it types. The special strokes are Enter 13,
// Tab 9 and Down 40; Down types nothing.
KeyStroke ch(int key, const QString& text) { return {Kind::Character, key, text}; }
const KeyStroke kEnter{Kind::Enter, 13, QStringLiteral("\r")};
const KeyStroke kTab{Kind::Tab, 9, QStringLiteral("\t")};
const KeyStroke kDown{Kind::Down, 40, QString()};

struct PlanCase {
  QString text;
  std::vector<KeyStroke> expected;
};

class KeyPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(KeyPlanTest, StrokesInOrder) { EXPECT_EQ(key_plan(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, KeyPlanTest,
    ::testing::Values(
        PlanCase{QString(), {}},
        PlanCase{QStringLiteral("ab"), {ch(65, "a"), ch(66, "b")}},
        PlanCase{QStringLiteral("#"), {kEnter}},
        PlanCase{QStringLiteral("$"), {kTab}},
        PlanCase{QStringLiteral("&"), {kDown}},
        PlanCase{QStringLiteral("a#"), {ch(65, "a"), ch(35, "#")}},
        PlanCase{QStringLiteral("&&"), {ch(38, "&"), ch(38, "&")}},
        // Punctuation stays the character it is: "$" and "%" are never Home or Left.
        PlanCase{QStringLiteral("P$%ł("),
                 {ch(80, "P"), ch(36, "$"), ch(37, "%"), ch(0x142, QStringLiteral("ł")), ch(40, "(")}},
        PlanCase{QStringLiteral("\r"), {kEnter}},
        PlanCase{QStringLiteral("\t"), {kTab}},
        PlanCase{QStringLiteral("Z9 "), {ch(90, "Z"), ch(57, "9"), ch(32, " ")}},
        // One stroke per code point, also beyond the basic plane.
        PlanCase{QString::fromUtf8("\xF0\x9F\x98\x80"), {ch(0x1F600, QString::fromUtf8("\xF0\x9F\x98\x80"))}}));

// Special kinds map to their named Qt keys, and a character maps to the Qt key with the same code.
// Line feed, which has no such key, gives Key_unknown.
TEST(KeyPlan, QtKeysKeepTheCharacterAndMapTheSpecialKeys) {
  EXPECT_EQ(qt_key_of(kEnter), Qt::Key_Return);
  EXPECT_EQ(qt_key_of(kTab), Qt::Key_Tab);
  EXPECT_EQ(qt_key_of(kDown), Qt::Key_Down);
  EXPECT_EQ(qt_key_of(ch(65, "a")), Qt::Key_A);
  EXPECT_EQ(qt_key_of(ch(36, "$")), Qt::Key_Dollar);
  EXPECT_EQ(qt_key_of(ch(37, "%")), Qt::Key_Percent);
  EXPECT_EQ(qt_key_of(ch(40, "(")), Qt::Key_ParenLeft);
  EXPECT_EQ(qt_key_of(ch(10, "\n")), Qt::Key_unknown);
}

// Every letter in either case, every digit and the space: one stroke whose
// key is the keyboard's own key for it (a letter's capital), typing the
// character itself; typed alone and within one text, in order.
TEST(KeyPlan, EveryLetterDigitAndSpaceIsItsOwnKey) {
  QString all;
  std::vector<KeyStroke> expected;
  for (const test_support::TypedKey& row : test_support::letters_digits_and_space()) {
    const QString text(row.character);
    const KeyStroke stroke = ch(row.key, text);
    EXPECT_EQ(key_plan(text), std::vector<KeyStroke>{stroke}) << text.toStdString();
    EXPECT_EQ(qt_key_of(stroke), row.qt_key) << text.toStdString();
    all += text;
    expected.push_back(stroke);
  }
  EXPECT_EQ(key_plan(all), expected);
}

TEST(KeyPlan, EnterTextEnterPausesTwiceAndSendsEnterAroundTheValue) {
  const InputPlan plan = enter_text_enter_plan(QStringLiteral("ab"));
  // The steps are Enter, a pause of 100 as an empty stroke, the value's characters, another pause,
  // then Enter.
  const InputPlan expected = {InputStep{kEnter, 0}, InputStep{KeyStroke{}, 100}, InputStep{ch(65, "a"), 0},
                              InputStep{ch(66, "b"), 0}, InputStep{KeyStroke{}, 100}, InputStep{kEnter, 0}};
  EXPECT_EQ(plan, expected);
}

TEST(KeyPlan, EnterTextEnterWithEmptyValueStillPausesTwice) {
  const InputPlan expected = {InputStep{kEnter, 0}, InputStep{KeyStroke{}, 100}, InputStep{KeyStroke{}, 100},
                              InputStep{kEnter, 0}};
  // An empty value removes only the character strokes; both pauses and both Enters stay.
  EXPECT_EQ(enter_text_enter_plan(QString()), expected);
}

// tab_plan is a single Tab with no pause.
TEST(KeyPlan, QtextTabIsOneTabKey) { EXPECT_EQ(tab_plan(), (InputPlan{InputStep{kTab, 0}})); }

struct ClickCase {
  QString argument;
  ClickPoint expected;
};

class DClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(DClickTest, ReadsThePoint) { EXPECT_EQ(parse_d_click(GetParam().argument), GetParam().expected); }

// parse_d_click splits on the comma, trims each part and reads a leading signed number from it, so
// "+7px" gives 7. A part that is absent or unreadable gives 0.
INSTANTIATE_TEST_SUITE_P(Table, DClickTest,
                         ::testing::Values(ClickCase{QStringLiteral("100, 200"), {100, 200}},
                                           ClickCase{QStringLiteral("5"), {5, 0}},
                                           ClickCase{QStringLiteral(",9"), {0, 9}},
                                           ClickCase{QStringLiteral(" -3 ,  +7px"), {-3, 7}},
                                           ClickCase{QStringLiteral("x,y"), {0, 0}},
                                           ClickCase{QString(), {0, 0}}));

}  // namespace
