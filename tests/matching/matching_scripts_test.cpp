// The page code of the list requests and setters.
#include <gtest/gtest.h>

#include "matching/matching_scripts.h"

using namespace matching::scripts;

namespace {

TEST(MatchingScripts, ListRequestByteForByte) {
  EXPECT_EQ(list_by_selector("#marka", "msg_3_mar_1", "500"),
            "setTimeout(function(){var x = document.querySelector('#marka');if (x!=null) { var testhtml = \"\";"
            "var i;for (i = 0; i < x.length; i++) {testhtml = testhtml + x.options[i].text +\"|\"+ "
            "x.options[i].value+ \"|\";}} else {var testhtml = \"none\";}"
            "myextension.sendresulttobrowser(testhtml, 'msg_3_mar_1')},500);");
}

TEST(MatchingScripts, QuotesInSelectorsAreEscapedNotDoubled) {
  const QString code = list_by_id("make's", "msg_1_mar_1", "1000");
  EXPECT_TRUE(code.startsWith("setTimeout(function(){var x = document.getElementById('make\\'s');")) << code.toStdString();
  EXPECT_TRUE(code.endsWith("},1000);"));
}

TEST(MatchingScripts, AttributeRequest) {
  const QString code = list_by_attribute("data-test", "x\"y", "msg_2_wer_3", "");
  EXPECT_TRUE(code.contains("var xx=getElementsWithAttributeValue(\"data-test\",\"x\\\"y\"); var x=xx[0]; if (x!=null) { "));
  EXPECT_TRUE(code.endsWith("'msg_2_wer_3')},500);"));
}

TEST(MatchingScripts, DelayIsDigitsOrTheDefault) {
  EXPECT_EQ(delay_or_default(""), "500");
  EXPECT_EQ(delay_or_default("1000"), "1000");
  EXPECT_EQ(delay_or_default("1);alert(1"), "500");
}

TEST(MatchingScripts, SetValueIsFourPiecesWithTheValueAsData) {
  const QStringList pieces = set_value("select[name=\"model\"]", "vw\"1</script>");
  ASSERT_EQ(pieces.size(), 4);
  EXPECT_EQ(pieces[0],
            "document.querySelector(\"select[name=\\\"model\\\"]\").dispatchEvent(new Event(\"focus\", { \"bubbles\": true }))");
  EXPECT_EQ(pieces[1], "document.querySelector(\"select[name=\\\"model\\\"]\").value=\"vw\\\"1<\\/script>\"");
  EXPECT_TRUE(pieces[2].endsWith(".dispatchEvent(new Event(\"change\", { \"bubbles\": true }))"));
  EXPECT_TRUE(pieces[3].endsWith(".dispatchEvent(new Event(\"blur\", { \"bubbles\": true }))"));
}

TEST(MatchingScripts, OtherSetters) {
  const QStringList by_id = set_value_id("m", "v");
  ASSERT_EQ(by_id.size(), 5);
  EXPECT_EQ(by_id[2], "document.getElementById(\"m\").dispatchEvent(new Event(\"input\", { \"bubbles\": true }))");
  const QStringList option = set_option("#s", "7");
  ASSERT_EQ(option.size(), 2);
  EXPECT_EQ(option[0],
            "var x=document.querySelector(\"#s\"); var opt= x.options[1]; opt.value =  \"7\"; opt.text = \"7\"; "
            "x.value=\"7\"; x.dispatchEvent(new Event(\"change\", { \"bubbles\": true }));");
  EXPECT_TRUE(option[1].contains("var opt= x.options[0]; "));
  ASSERT_EQ(click("#b").size(), 1);
  EXPECT_TRUE(click("#b")[0].startsWith("var anchorObj=document.querySelector(\"#b\"); if (anchorObj.click) {"));
  const QStringList pick = search_pick("#box", "#item", "Golf");
  ASSERT_EQ(pick.size(), 6);
  EXPECT_TRUE(pick[1].startsWith("var element = document.querySelector(\"#item\");if (document.createEvent) "));
  EXPECT_EQ(pick[5], "document.querySelector(\"#box\").blur();");
}

}  // namespace
