/*
 * Unit tests for the page_commands builders. Each builder turns one script command into a
 * QStringList of JavaScript steps, and the tests compare those steps as exact text. The helpers
 * kFinder, kClick and ev rebuild the fragments that many commands repeat, so that each expectation
 * shows only what differs. The tests also cover the tag formats, the escaping of selectors and
 * values, which commands drop out on an empty value, and radio_choice, which is driven through a
 * table of ranges and selectors.
 */
#include "portal/script/page_commands.h"

#include <gtest/gtest.h>

namespace pc = page_commands;

namespace {

// The lookup function that attribute commands put in front of their steps. It filters every
// element of the page by strict equality (===) of the attribute value.
const QString kFinder = QStringLiteral(
    R"(function getElementsWithAttributeValue(attribute, value) {return [].slice.call(document.getElementsByTagName('*')).filter(elem => elem.getAttribute(attribute) === value);} )");
// The click step that follows the binding of anchorObj. If the element has no click(), it
// dispatches a synthetic MouseEvents click instead.
const QString kClick = QStringLiteral(
    R"(if (anchorObj.click) {anchorObj.click()} else if(document.createEvent) {var evt = document.createEvent("MouseEvents");evt.initMouseEvent("click", true, true, window,0, 0, 0, 0, 0, false, false, false, false, 0, null);var allowDefault = anchorObj.dispatchEvent(evt);})");

// Builds a bubbling event step. For example, ev("x", "input") gives x.dispatchEvent(new
// Event("input", { "bubbles": true })).
QString ev(const QString& element, const char* name) {
  return element + QStringLiteral(".dispatchEvent(new Event(\"") + QLatin1String(name) +
         QStringLiteral("\", { \"bubbles\": true }))");
}

// Premium tags put the slot number first and the id last; the 2 and 3 variants only prefix "oc".
// match_tag takes the slot number alone and ends with an underscore.
TEST(PageCommands, Tags) {
  EXPECT_EQ(pc::premium_tag(3, 17), QStringLiteral("msg_3_oc_17"));
  EXPECT_EQ(pc::premium2_tag(3, 17), QStringLiteral("msg_3_2oc_17"));
  EXPECT_EQ(pc::premium3_tag(3, 17), QStringLiteral("msg_3_3oc_17"));
  EXPECT_EQ(pc::match_tag(12), QStringLiteral("match_12_mat_"));
}

// Unlike idtext, itext and attrtext, qtext still gives its single assignment step when the value
// is empty.
TEST(PageCommands, QtextSetsTheValueEvenWhenEmpty) {
  EXPECT_EQ(pc::qtext("#imie", "Jan"), QStringList{R"(document.querySelector("#imie").value="Jan")"});
  EXPECT_EQ(pc::qtext("#imie", ""), QStringList{R"(document.querySelector("#imie").value="")"});
}

// Selector and value both sit inside double-quoted JavaScript strings. Inner quotes and
// backslashes are therefore escaped, and CR LF become \r\n escapes, so the step stays on one line.
TEST(PageCommands, QtextEscapesQuotesBackslashesAndLineBreaks) {
  EXPECT_EQ(pc::qtext(R"(input[name="a"])", "Firma \"ABC\" \\ x\r\ny"),
            QStringList{R"(document.querySelector("input[name=\"a\"]").value="Firma \"ABC\" \\ x\r\ny")"});
}

// The five steps are focus, value, input, change and blur. An empty value gives no steps at all,
// so the field is not touched and fires no events.
TEST(PageCommands, IdtextRunsFiveStepsInOrder) {
  const QString e = QStringLiteral(R"(document.getElementById("nazwisko"))");
  const QStringList expected = {ev(e, "focus"), e + QStringLiteral(".value=\"Żółć\""), ev(e, "input"),
                                ev(e, "change"), ev(e, "blur")};
  EXPECT_EQ(pc::idtext("nazwisko", QStringLiteral("Żółć")), expected);
  EXPECT_TRUE(pc::idtext("nazwisko", "").isEmpty());
}

// The value is double-quoted, so the single quote in O'Brien stays unescaped.
TEST(PageCommands, ItextUsesTheSelector) {
  const QString e = QStringLiteral(R"(document.querySelector("input[name='kod']"))");
  const QStringList expected = {ev(e, "focus"), e + QStringLiteral(R"(.value="O'Brien")"), ev(e, "input"),
                                ev(e, "change"), ev(e, "blur")};
  EXPECT_EQ(pc::itext("input[name='kod']", "O'Brien"), expected);
  EXPECT_TRUE(pc::itext("#a", "").isEmpty());
}

// Every step repeats the finder and binds anchorObj to the first match. This lets each step run on
// its own.
TEST(PageCommands, AttrtextPrefixesEveryStepWithTheFinder) {
  const QString p = kFinder + QStringLiteral(R"(var x=getElementsWithAttributeValue("data-field","miasto"); )") +
                    QStringLiteral("var anchorObj=x[0]; ");
  const QStringList expected = {
      p + QStringLiteral(R"(anchorObj.dispatchEvent(new Event("focus", { "bubbles": true })))"),
      p + QStringLiteral(R"(anchorObj.value="Łódź")"),
      p + QStringLiteral(R"(anchorObj.dispatchEvent(new Event("input", { "bubbles": true })))"),
      p + QStringLiteral(R"(anchorObj.dispatchEvent(new Event("change", { "bubbles": true })))"),
      p + QStringLiteral(R"(anchorObj.dispatchEvent(new Event("blur", { "bubbles": true })))")};
  EXPECT_EQ(pc::attrtext("%miasto", "data-field", "miasto", QStringLiteral("Łódź")), expected);
  EXPECT_TRUE(pc::attrtext("%miasto", "data-field", "miasto", "").isEmpty());
}

// For %rodzaj_poj the value step first selects the third option (index 2), then moves to the first
// option whose value matches. With "X" the third option stays selected. The value is single-quoted
// here, so its quote is escaped.
TEST(PageCommands, AttrtextVehicleKindPicksTheOptionByValue) {
  const QString p = kFinder + QStringLiteral(R"(var x=getElementsWithAttributeValue("data-field","rodzaj"); )") +
                    QStringLiteral("var anchorObj=x[0]; ");
  const QStringList codes = pc::attrtext("%rodzaj_poj", "data-field", "rodzaj", "B'1");
  ASSERT_EQ(codes.size(), 5);
  EXPECT_EQ(codes[1],
            p + QStringLiteral(R"(var opts = anchorObj.options; anchorObj.selectedIndex = 2; for (var opt, j = 0; opt = opts[j]; j++) { if (opt.value == 'B\'1') { anchorObj.selectedIndex = j; break; }};)"));
  // Only the exact variable name takes that path.
  EXPECT_EQ(pc::attrtext("%rodzaj_poj ", "data-field", "rodzaj", "B")[1], p + QStringLiteral(R"(anchorObj.value="B")"));
}

// The loop keeps overwriting v, so the last option with the text wins. The selector is
// single-quoted, so it\'s becomes it\\\'s.
TEST(PageCommands, SelectTakesTheLastOptionWithTheText) {
  const QString expected = QStringLiteral(
      R"(var x = document.querySelector('#paliwo'); if (x!=null) { var testhtml = "";var v = "";var i;for (i = 0; i < x.length; i++) {if (x.options[i].text=="Benzyna \"E10\"") {v=x.options[i].value;}} x.dispatchEvent(new Event("focus", { "bubbles": true })); x.value=v; x.dispatchEvent(new Event("input", { "bubbles": true })); x.dispatchEvent(new Event("change", { "bubbles": true })); x.dispatchEvent(new Event("blur", { "bubbles": true }));} )");
  EXPECT_EQ(pc::select("Benzyna \"E10\"", "#paliwo"), QStringList{expected});
  EXPECT_TRUE(pc::select("a", "div[title='it\\'s']")[0].startsWith(
      QStringLiteral(R"(var x = document.querySelector('div[title=\'it\\\'s\']'); )")));
}

// check assigns the string "true" to checked. radioclick only clicks the selector it is given.
TEST(PageCommands, CheckAndFocusCommands) {
  EXPECT_EQ(pc::check("#zgoda"), QStringList{R"(document.querySelector("#zgoda").checked="true";)"});
  EXPECT_EQ(pc::idfocus("a\"b"), QStringList{R"(document.getElementById("a\"b").focus();)"});
  EXPECT_EQ(pc::focus("#a"), QStringList{R"(document.querySelector("#a").focus();)"});
  EXPECT_EQ(pc::blur("#a"), QStringList{R"(document.querySelector("#a").blur();)"});
  EXPECT_EQ(pc::radioclick("#r2"), QStringList{R"(document.querySelector("#r2").click();)"});
}

// The attribute value passes through verbatim, including ] and the comma.
TEST(PageCommands, ClickCommands) {
  EXPECT_EQ(pc::click("#go"), QStringList{QStringLiteral(R"(var anchorObj=document.querySelector("#go"); )") + kClick});
  EXPECT_EQ(pc::idclick("go"), QStringList{QStringLiteral(R"(var anchorObj=document.getElementById("go"); )") + kClick});
  EXPECT_EQ(pc::attrclick("data-x", "y]z,w"),
            QStringList{kFinder + QStringLiteral(R"(var x=getElementsWithAttributeValue("data-x","y]z,w"); )") +
                        QStringLiteral("var anchorObj=x[0]; ") + kClick});
}

// An empty selector is not rejected; it ends up as querySelector("") in the focus step.
TEST(PageCommands, ChangeFiresChangeThenFocus) {
  const QStringList expected = {
      QStringLiteral(R"(document.querySelector("#a").dispatchEvent(new Event("change", { "bubbles": true })))"),
      QStringLiteral(R"(document.querySelector("#a").focus();)")};
  EXPECT_EQ(pc::change("#a"), expected);
  EXPECT_EQ(pc::change("")[1], QStringLiteral(R"(document.querySelector("").focus();)"));
}

// The reader sends the first match's textContent under the given tag. left(48) checks only the
// escaped selector at the start.
TEST(PageCommands, PremiumReaders) {
  EXPECT_EQ(pc::skladka_oc("span.cena", pc::premium_tag(2, 9)),
            QStringList{R"(var x = document.querySelector('span.cena');var testhtml = "";testhtml = x.textContent;myextension.sendresulttobrowser(testhtml, 'msg_2_oc_9');)"});
  EXPECT_EQ(pc::skladka_oc("div[id='it\\'s']", "t")[0].left(48),
            QStringLiteral(R"(var x = document.querySelector('div[id=\'it\\\'s)"));
  EXPECT_EQ(pc::attr_skladka_oc("data-cena", "oc", pc::premium_tag(2, 9)),
            QStringList{kFinder + QStringLiteral(R"(var xx=getElementsWithAttributeValue("data-cena","oc"); var x=xx[0]; var testhtml = "";testhtml = x.textContent;myextension.sendresulttobrowser(testhtml, 'msg_2_oc_9');)")});
}

// The text|value pairs are collected after a 500 ms timeout, and "none" is sent when nothing
// matches.
TEST(PageCommands, MatchAsksForTheOptionsAfterHalfASecond) {
  EXPECT_EQ(pc::match("#marka", pc::match_tag(4)),
            QStringList{R"(setTimeout(function(){var x = document.querySelector('#marka');if (x!=null) { var testhtml = "";var i;for (i = 0; i < x.length; i++) {testhtml = testhtml + x.options[i].text +"|"+ x.options[i].value+ "|";}} else {var testhtml = "none";}myextension.sendresulttobrowser(testhtml, 'match_4_mat_')},500);)"});
}

// Writing "</" as "<\/" keeps the value from ending a script element that embeds this code.
TEST(PageCommands, ScriptEndTagCannotCloseAnEmbeddingBlock) {
  EXPECT_EQ(pc::qtext("#a", "</script>"), QStringList{R"(document.querySelector("#a").value="<\/script>")"});
}

// expected is nullopt when the value selects no selector.
struct RadioCase {
  int x;
  QString ranges;
  QString selectors;
  std::optional<QString> expected;
};

class RadioChoiceTest : public ::testing::TestWithParam<RadioCase> {};

// Bounds are inclusive. The first listed range wins, so 1 picks #a from 1:1|1:9. A range that does
// not parse is skipped but keeps its position, so x:y leaves #b to 0:9. A matching range with no
// selector at its position gives nullopt, as 7 does with two selectors.
TEST_P(RadioChoiceTest, FirstRangeHoldingTheValueWins) {
  const RadioCase& c = GetParam();
  EXPECT_EQ(pc::radio_choice(c.x, c.ranges, c.selectors), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RadioChoiceTest,
    ::testing::Values(RadioCase{0, "0:2|3:4|5:99", "#r1|#r2|#r3", QString("#r1")},
                      RadioCase{2, "0:2|3:4|5:99", "#r1|#r2|#r3", QString("#r1")},
                      RadioCase{3, "0:2|3:4|5:99", "#r1|#r2|#r3", QString("#r2")},
                      RadioCase{99, "0:2|3:4|5:99", "#r1|#r2|#r3", QString("#r3")},
                      RadioCase{100, "0:2|3:4|5:99", "#r1|#r2|#r3", std::nullopt},
                      RadioCase{7, "0:2|3:4|5:99", "#r1|#r2", std::nullopt},
                      RadioCase{1, "0.5:1.5|1:9", "#a|#b", QString("#a")},
                      RadioCase{1, "1:1|1:9", "#a|#b", QString("#a")},
                      RadioCase{1, "x:y|0:9", "#a|#b", QString("#b")},
                      RadioCase{1, "", "", std::nullopt},
                      RadioCase{-1, "-5:0", "#neg", QString("#neg")}));

}  // namespace
