// The page code of the list requests and setters.
#include <gtest/gtest.h>

#include "matching/list_request.h"
#include "matching/matching_scripts.h"

using namespace matching;
using namespace matching::scripts;

namespace {

// Takes the request by value and returns a copy, so the original request keeps its own tag.
ListRequest tagged(ListRequest r, const char* tag) {
  r.tag = QString::fromLatin1(tag);
  return r;
}

TEST(MatchingScripts, OptionListRequestByteForByte) {
  // The whole script is pinned byte for byte. It reads after the default 500 ms delay, sends
  // "none" when the element is absent, and otherwise sends text|value| pairs under the request's
  // tag.
  EXPECT_EQ(list_reader(tagged(read_options("#marka", "mar", 1), "msg_3_mar_1")),
            "setTimeout(function(){var x = document.querySelector('#marka');if (x!=null) { var testhtml = \"\";"
            "var i;for (i = 0; i < x.length; i++) {testhtml = testhtml + x.options[i].text +\"|\"+ "
            "x.options[i].value+ \"|\";}} else {var testhtml = \"none\";}"
            "myextension.sendresulttobrowser(testhtml, 'msg_3_mar_1')},500);");
}

TEST(MatchingScripts, QuotesInSelectorsAreEscapedNotDoubled) {
  // The selector sits inside a single-quoted page string, so its single quote gets a backslash,
  // and the given "1000" replaces the default delay.
  const QString code = list_reader(tagged(read_options_by_id("make's", "mar", 1, "1000"), "msg_1_mar_1"));
  EXPECT_TRUE(code.startsWith("setTimeout(function(){var x = document.getElementById('make\\'s');"))
      << code.toStdString();
  EXPECT_TRUE(code.endsWith("},1000);"));
}

TEST(MatchingScripts, AttributeRequest) {
  // Here the attribute value sits inside double quotes, so its double quote is backslash-escaped
  // instead.
  const QString code = list_reader(tagged(read_options_by_attribute("data-test", "x\"y", "wer", 3), "msg_2_wer_3"));
  EXPECT_TRUE(
      code.contains("var xx=getElementsWithAttributeValue(\"data-test\",\"x\\\"y\"); var x=xx[0]; if (x!=null) { "));
  EXPECT_TRUE(code.endsWith("'msg_2_wer_3')},500);"));
}

TEST(MatchingScripts, DelayIsDigitsOrTheDefault) {
  // Only a delay made of digits is kept. Empty or non-digit text falls back to the default, which
  // is 500 unless a second argument gives another.
  EXPECT_EQ(delay_or_default(""), "500");
  EXPECT_EQ(delay_or_default("1000"), "1000");
  EXPECT_EQ(delay_or_default("1);alert(1"), "500");
  EXPECT_EQ(delay_or_default("", "1000"), "1000");
  // A delay that is no number cannot reach the page as code.
  ListRequest r = tagged(read_item_paths("#c", "li", "data-n", "mar", 2, "1);alert(1"), "msg_1_mar_2");
  EXPECT_TRUE(list_reader(r).endsWith(")},1000);")) << list_reader(r).toStdString();
}

TEST(MatchingScripts, ItemPathReaderNamesItemsByAttributeAndPath) {
  const QString code = list_reader(tagged(read_item_paths("#calculation-vehicle-ie-make-select-wrapper",
                                                          "[ng-repeat=\"option in x\"]", "data-option-name", "mar", 2),
                                          "msg_4_mar_2"));
  // Each item is sent as its attribute value and its full element path joined with " > ". That
  // path is what a later click uses to reach the item.
  EXPECT_TRUE(code.startsWith("setTimeout(function afterTwoSeconds() {  function fullPath(el){   var names = [];"));
  EXPECT_TRUE(
      code.contains("return names.join(\" > \"); }  var el=document.querySelector("
                    "\"#calculation-vehicle-ie-make-select-wrapper\"); var x = el.querySelectorAll("
                    "'[ng-repeat=\"option in x\"]');var i;var testhtml = \"\";"))
      << code.toStdString();
  EXPECT_TRUE(code.contains("x[i].getAttribute(\"data-option-name\")+\"|\"+fullPath(x[i])+\"|\";}"));
  EXPECT_TRUE(code.endsWith("myextension.sendresulttobrowser(testhtml, 'msg_4_mar_2')},1000);"));
}

TEST(MatchingScripts, QuestionAndPauseAnswerOnce) {
  // ask_value reads the element's value at once with no delay. pause waits 1000 ms and sends an
  // empty text, giving the matcher a timed step without any read.
  EXPECT_EQ(list_reader(tagged(ask_value("#calculation-vehicle-ie-make-select", "spr", 1), "msg_2_spr_1")),
            "var x = document.querySelector('#calculation-vehicle-ie-make-select');var testhtml = x.value;"
            "myextension.sendresulttobrowser(testhtml, 'msg_2_spr_1');");
  EXPECT_EQ(list_reader(tagged(pause("wait", 3), "msg_2_wait_3")),
            "setTimeout(function afterTwoSeconds() {var testhtml = \"\";"
            "myextension.sendresulttobrowser(testhtml, 'msg_2_wait_3')},1000);");
}

TEST(MatchingScripts, EveryReaderSendsUnderItsTag) {
  using Finder = ListRequest::Finder;
  const ListRequest requests[] = {
      read_options_at_once("#m", "mar", 1),
      read_labelled_inputs(Finder::ClassName, "brands-list dynamic-list-children", "mar", 1),
      read_labelled_inputs(Finder::ElementId, "modelPanel", "mdl", 2),
      read_labelled_rows("variantPanel", "wer", 4, "3000"),
      read_table_rows("[ng-repeat=\"(key, vehicle) in v\"]", "wer", 6),
      read_radios("version", "wer", 8),
      read_option_items("field", "vehicle.model", "mdlallianz", 2, u'@'),
  };
  for (const ListRequest& r : requests) {
    const QString code = list_reader(tagged(r, "msg_9_x_1"));
    EXPECT_TRUE(code.contains("myextension.sendresulttobrowser(testhtml, 'msg_9_x_1')")) << code.toStdString();
  }
  // The option-item reader uses the given separator, here '@', between each item's text and its
  // data-value. The labelled-row reader uses the "3000" delay it was given.
  EXPECT_TRUE(list_reader(tagged(requests[6], "t"))
                  .contains("ii[i].innerHTML+\"@\"+ii[i].getAttribute(\"data-value\")+\"@\";}"));
  EXPECT_TRUE(list_reader(tagged(requests[3], "t")).endsWith(")},3000);"));
}

TEST(MatchingScripts, SetValueIsFourPiecesWithTheValueAsData) {
  // The pieces go focus, value, change, blur, the order the browser test logs. The value is
  // written as a double-quoted string with its quote escaped, and "</script>" becomes "<\/script>"
  // so it cannot close a script element.
  const QStringList pieces = set_value("select[name=\"model\"]", "vw\"1</script>");
  ASSERT_EQ(pieces.size(), 4);
  EXPECT_EQ(pieces[0],
            "document.querySelector(\"select[name=\\\"model\\\"]\").dispatchEvent(new Event(\"focus\", { \"bubbles\": "
            "true }))");
  EXPECT_EQ(pieces[1], "document.querySelector(\"select[name=\\\"model\\\"]\").value=\"vw\\\"1<\\/script>\"");
  EXPECT_TRUE(pieces[2].endsWith(".dispatchEvent(new Event(\"change\", { \"bubbles\": true }))"));
  EXPECT_TRUE(pieces[3].endsWith(".dispatchEvent(new Event(\"blur\", { \"bubbles\": true }))"));
}

TEST(MatchingScripts, OtherSetters) {
  const QStringList by_id = set_value_id("m", "v");
  // The by-id setter has five pieces, one more than set_value, and its third piece fires an input
  // event.
  ASSERT_EQ(by_id.size(), 5);
  EXPECT_EQ(by_id[2], "document.getElementById(\"m\").dispatchEvent(new Event(\"input\", { \"bubbles\": true }))");
  const QStringList option = set_option("#s", "7");
  // set_option overwrites an existing option, index 1 in the first piece and index 0 in the
  // second, with the value as both text and value. It then selects the option and fires change.
  ASSERT_EQ(option.size(), 2);
  EXPECT_EQ(option[0],
            "var x=document.querySelector(\"#s\"); var opt= x.options[1]; opt.value =  \"7\"; opt.text = \"7\"; "
            "x.value=\"7\"; x.dispatchEvent(new Event(\"change\", { \"bubbles\": true }));");
  EXPECT_TRUE(option[1].contains("var opt= x.options[0]; "));
  ASSERT_EQ(click("#b").size(), 1);
  EXPECT_TRUE(click("#b")[0].startsWith("var anchorObj=document.querySelector(\"#b\"); if (anchorObj.click) {"));
  EXPECT_EQ(click_id("v\"1"), QStringList({"var x=document.getElementById(\"v\\\"1\"); x.click();"}));
  EXPECT_EQ(
      mousedown("#p"),
      QStringList({"document.querySelector(\"#p\").dispatchEvent(new Event(\"mousedown\", { \"bubbles\": true }))"}));
  const QStringList index = select_index("ng-model", "a.b", 2);
  ASSERT_EQ(index.size(), 1);
  EXPECT_TRUE(
      index[0].endsWith("var x=getElementsWithAttributeValue(\"ng-model\",\"a.b\"); var anchorObj=x[0]; "
                        "anchorObj.selectedIndex = 2; anchorObj.dispatchEvent(new Event(\"change\", { "
                        "\"bubbles\": true }))"))
      << index[0].toStdString();
  const QStringList scroll = scroll_to_end(".t > div");
  // Scrolling is two pieces: set the scroll position to the end, then call scroll() on the same
  // element.
  ASSERT_EQ(scroll.size(), 2);
  EXPECT_EQ(scroll[0], "var d = document.querySelector(\".t > div\"); d.scrollTop = d.scrollHeight - d.clientHeight;");
  EXPECT_EQ(scroll[1], "var d = document.querySelector(\".t > div\"); d.scroll();");
  const QStringList pick = search_pick("#box", "#item", "Golf");
  // search_pick takes six pieces, and its last one blurs the search box.
  ASSERT_EQ(pick.size(), 6);
  EXPECT_TRUE(pick[1].startsWith("var element = document.querySelector(\"#item\");if (document.createEvent) "));
  EXPECT_EQ(pick[5], "document.querySelector(\"#box\").blur();");
}

}  // namespace
