// The page bridge through a real browser: what pages send reaches the program
// once, unchanged and in order; sub-frames and other slots do not get through.
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "portal/run/bridge_messages.h"
#include "portal/tabs/bridge_endpoint.h"
#include "support/browser_test_rig.h"

using browser_tests::BridgeCall;
using browser_tests::BrowserRig;

namespace {

// The head script sends two values before the body exists, and the number 2 must arrive as the
// text "2". The iframe records whether it can see myextension and qt, and tries to send. The load
// handler then reports that record, so "onload:undefined,undefined" with no 'frame' entry shows
// the sub-frame had neither object.
const char kFirstPage[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><script>
  myextension.sendresulttobrowser('head-1', 'msg_1_a_1');
  myextension.sendresulttobrowser(2, 'msg_1_a_2');
</script></head><body>
<iframe srcdoc="<script>
  var report = typeof myextension + ',' + typeof qt;
  try { myextension.sendresulttobrowser('frame', 'msg_1_frame_1'); } catch (e) {}
  parent.frameReport = report;
</script>"></iframe>
<script>
  window.addEventListener('load', function () {
    myextension.sendresulttobrowser('onload:' + window.frameReport, 'msg_1_load_1');
  });
</script>
</body></html>)HTML";

// This page loads into the same tab, which has slot 1, after navigation. The msg_2 and match_3
// calls name other slots, so only the two msg_1 calls around them may arrive, and still in order.
const char kSecondPage[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><script>
  myextension.sendresulttobrowser('second', 'msg_1_b_1');
  myextension.sendresulttobrowser('1 234,56 zł', 'msg_2_oc_5');
  myextension.sendresulttobrowser('x', 'match_3_mat_');
  myextension.sendresulttobrowser('after', 'msg_1_b_2');
</script></head><body>druga</body></html>)HTML";

// About 100 kB with the separators and characters that portal lists carry.
QString large_value() {
  // The size check runs before each append, so the result ends just past 100*1024 QChars, always
  // after a whole "|"-terminated record. arg fills all three %1 markers with i.
  QString text;
  for (int i = 0; text.size() < 100 * 1024; ++i) {
    text += QString::fromUtf8("Marka zł %1|%1|model@%1@\u00a0kwota 1\u00a0234,56 zł|").arg(i);
  }
  return text;
}

QString js_string(const QString& text) {
  // Wrapping the text in a one-element JSON array and cutting off the brackets leaves a quoted,
  // escaped string literal that JavaScript accepts as-is.
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}  // namespace

TEST(BridgeBrowser, CallsArriveOnceUnchangedAndInOrderAcrossNavigation) {
  BrowserRig rig;
  rig.server.route_html("/first.html", kFirstPage);
  rig.server.route_html("/second.html", kSecondPage);
  rig.add_tab(7, "Towarzystwo", rig.server.url("/first.html"), 1);
  // msg_1_load_1 is the last call the first page makes, so the earlier calls have had their chance
  // before navigating.
  ASSERT_TRUE(rig.wait_for_tag("msg_1_load_1"));

  // This navigates the same tab id 7, so the second page speaks under the same insurer and slot.
  rig.host->SearchChromium_id(7)->load(rig.server.url("/second.html"));
  ASSERT_TRUE(rig.wait_for_tag("msg_1_b_2"));

  const QString big = large_value();
  // The marker is sent after the big value in the same code. Once the marker is in, in-order
  // delivery means the 100 kB call has been handled too.
  ASSERT_TRUE(rig.host->run_page_code(
      7, "myextension.sendresulttobrowser(" + js_string(big) + ", 'msg_1_big_1');"
         "myextension.sendresulttobrowser('last', 'msg_1_end_0');"));
  ASSERT_TRUE(rig.wait_for_tag("msg_1_end_0"));

  std::vector<std::pair<QString, QString>> got;
  // Every call must carry the insurer id 7 given to add_tab, including those from the second page
  // and from run_page_code.
  for (const BridgeCall& c : rig.calls) {
    EXPECT_EQ(c.id, 7);
    got.emplace_back(c.tag, c.value);
  }
  const std::vector<std::pair<QString, QString>> want = {
      {"msg_1_a_1", "head-1"},
      {"msg_1_a_2", "2"},
      {"msg_1_load_1", "onload:undefined,undefined"},  // the frame saw no bridge at all
      {"msg_1_b_1", "second"},
      {"msg_1_b_2", "after"},  // slot 2 and slot 3 messages of this tab were dropped
      {"msg_1_big_1", big},
      {"msg_1_end_0", "last"},
  };
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first) << i;
    // The values are compared inside EXPECT_TRUE, so a failure prints only the first 80 characters
    // instead of the whole 100 kB text.
    EXPECT_TRUE(got[i].second == want[i].second) << i << ": " << got[i].second.left(80).toStdString();
  }
}

// Each page sends one message tagged for each slot. The tab with slot 1 may pass only 'a' and the
// tab with slot 2 only 'd'.
TEST(BridgeBrowser, EachTabSpeaksForItsOwnInsurerAndSlot) {
  BrowserRig rig;
  rig.server.route_html("/one.html", R"(<script>myextension.sendresulttobrowser('a', 'msg_1_x_1');
      myextension.sendresulttobrowser('b', 'msg_2_x_1');</script>)");
  rig.server.route_html("/two.html", R"(<script>myextension.sendresulttobrowser('c', 'msg_1_x_2');
      myextension.sendresulttobrowser('d', 'msg_2_x_2');</script>)");
  rig.add_tab(11, "Pierwszy", rig.server.url("/one.html"), 1);
  rig.add_tab(12, "Drugi", rig.server.url("/two.html"), 2);
  ASSERT_TRUE(rig.wait_for_tag("msg_1_x_1"));
  ASSERT_TRUE(rig.wait_for_tag("msg_2_x_2"));
  // Markers after the pages' own calls: once they are in, nothing earlier is outstanding.
  ASSERT_TRUE(rig.host->run_page_code(11, "myextension.sendresulttobrowser('z', 'msg_1_end_0');"));
  ASSERT_TRUE(rig.host->run_page_code(12, "myextension.sendresulttobrowser('z', 'msg_2_end_0');"));
  ASSERT_TRUE(rig.wait_for_tag("msg_1_end_0"));
  ASSERT_TRUE(rig.wait_for_tag("msg_2_end_0"));
  for (const BridgeCall& c : rig.calls) {
    if (c.id == 11) {
      EXPECT_TRUE(c.tag.startsWith("msg_1_")) << c.tag.toStdString();
    }
    if (c.id == 12) {
      EXPECT_TRUE(c.tag.startsWith("msg_2_")) << c.tag.toStdString();
    }
  }
  // The four calls are 'a', 'd' and the two end markers. The cross-slot calls of both pages were
  // dropped.
  EXPECT_EQ(rig.calls.size(), 4u);
}

// A page that sends 16 MB texts in a loop: they are dropped where they arise,
// its small messages still come through, and another tab finishes its work.
TEST(BridgeBrowser, OversizedMessagesAreDroppedAndOtherTabsGoOn) {
  // Each round sends a 16 MB string under a fixed tag and under a numbered one, then a small tick.
  // It reschedules itself with setTimeout 0, so the flood never stops while the test runs.
  BrowserRig rig;
  rig.server.route_html("/flood.html", R"(<script>
      var big = 'x'.repeat(16 * 1024 * 1024);
      var n = 0;
      function flood() {
        myextension.sendresulttobrowser(big, 'msg_1_mar_1');
        myextension.sendresulttobrowser(big + n, 'msg_1_big_' + n);
        myextension.sendresulttobrowser(String(n), 'msg_1_tick_' + n);
        ++n;
        setTimeout(flood, 0);
      }
      flood();
    </script>)");
  rig.server.route_html("/quiet.html", R"(<script>
      var step = 0;
      function next() {
        ++step;
        myextension.sendresulttobrowser(String(step), 'msg_2_step_' + step);
        if (step < 20) setTimeout(next, 10);
        else myextension.sendresulttobrowser('1 234,56', 'msg_2_oc_1');
      }
      next();
    </script>)");
  rig.add_tab(1, "Zalewa", rig.server.url("/flood.html"), 1);
  // Waiting for the first tick ensures the flood is under way before the second tab starts.
  ASSERT_TRUE(rig.wait_for_tag("msg_1_tick_0"));
  rig.add_tab(2, "Spokojny", rig.server.url("/quiet.html"), 2);
  // The quiet tab must finish its twenty 10 ms steps while the flood goes on. Tick 20 shows the
  // flooding tab still delivers its small messages.
  ASSERT_TRUE(rig.wait_for_tag("msg_2_oc_1"));
  ASSERT_TRUE(rig.wait_for_tag("msg_1_tick_20"));
  for (const BridgeCall& c : rig.calls) {
    // No delivered value may exceed the limit, and neither oversized tag may appear at all.
    EXPECT_LE(c.value.size(), portal::kMaxBridgeTextLength) << c.tag.toStdString();
    EXPECT_FALSE(c.tag.startsWith("msg_1_big_") || c.tag == "msg_1_mar_1") << c.tag.toStdString();
  }
}

// A page that talks to the channel without the program's shim reaches the
// program's end of it directly: the same limit holds there.
TEST(BridgeBrowser, ProgramSideDropsTextsOverTheLimit) {
  BrowserRig rig;
  // The empty QUrl loads no page; only the tab's endpoint is needed.
  rig.add_tab(3, "A", QUrl(), 1);
  const QList<portal::BridgeEndpoint*> endpoints = rig.host->findChildren<portal::BridgeEndpoint*>();
  ASSERT_EQ(endpoints.size(), 1);
  portal::BridgeEndpoint* endpoint = endpoints.first();
  const QString at_limit(portal::kMaxBridgeTextLength, u'a');
  const QString over_limit(portal::kMaxBridgeTextLength + 1, u'a');
  // Three cases hit the limit at once: a value one over it, a tag one over it (plus the prefix),
  // and a value exactly at it.
  endpoint->send(over_limit, "msg_1_mar_1");
  endpoint->send("x", "msg_1_" + over_limit);
  endpoint->send(at_limit, "msg_1_mar_2");
  // The count is checked right after send with no waiting, so the endpoint must record or drop
  // each call before send returns. Only the value exactly at the limit gets through, so the limit
  // is inclusive.
  ASSERT_EQ(rig.calls.size(), 1u);
  EXPECT_EQ(rig.calls[0].tag, "msg_1_mar_2");
  EXPECT_EQ(rig.calls[0].value.size(), portal::kMaxBridgeTextLength);
}
