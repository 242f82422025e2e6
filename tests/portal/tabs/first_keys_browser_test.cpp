// Keys typed into a tab as soon as its first page has loaded, or drawn,
// arrive all of them, whether the tab is covered or current: the page drops
// input for a while after its start, and the ordered path holds the keys
// until the page takes input.
#include <gtest/gtest.h>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "portal/script/key_plan.h"
#include "portal/script/page_commands.h"
#include "support/browser_test_rig.h"

using browser_tests::BrowserRig;

namespace {

// A page without any text: it draws no content of its own until something is
// typed. It notes every key event its own handlers see.
const char kPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Portal</title>
<script>
window.seen = [];
["keydown", "keyup"].forEach(function (type) {
  window.addEventListener(type, function (e) { seen.push(type.slice(3) + " " + e.key); }, true);
});
</script></head>
<body><input id="pole" autofocus></body></html>)HTML";

// What page `id` says about its focus, its field and the key events it saw,
// asked through the tab's ordered path and answered through the bridge.
QString ask(BrowserRig& rig, int id, int slot, int question) {
  return rig.answer(id, QStringLiteral("msg_%1_pytanie_%2").arg(slot).arg(question),
                    QStringLiteral("document.hasFocus() + '|' + document.getElementById('pole').value + '|' + seen.join(',')"));
}

// Whether the page has painted for the first time, read outside the path.
bool wait_for_first_paint(QWebEngineView* view) {
  bool painted = false;
  bool asking = false;
  return test_support::wait_until([&] {
    if (!painted && !asking) {
      asking = true;
      view->page()->runJavaScript(QStringLiteral("performance.getEntriesByName('first-paint').length > 0"),
                                  QWebEngineScript::ApplicationWorld, [&](const QVariant& answer) {
                                    painted = answer.toBool();
                                    asking = false;
                                  });
    }
    return painted;
  });
}

enum class Moment { Loaded, Painted };

struct Case {
  Moment moment;
  bool current;  // the tab lies on top, else under the data page
  const char* name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FirstKeys : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(FirstKeys, AllArrive) {
  const Case& c = GetParam();
  BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);
  const QUrl address = rig.server.url("/portal.html");
  rig.add_tab(31, QStringLiteral("Alfa"), address, 1);
  if (c.current) rig.host->setCurrentIndex(1);
  ASSERT_TRUE(rig.wait_for_load(address));
  if (c.moment == Moment::Painted) ASSERT_TRUE(wait_for_first_paint(rig.host->SearchChromium_id(31)));
  ASSERT_EQ(rig.host->currentIndex(), c.current ? 1 : 0);

  for (const QString& code : page_commands::focus(QStringLiteral("#pole"))) rig.host->run_page_code(31, code);
  for (const InputStep& step : text_plan(QStringLiteral("ab"))) rig.host->send_key(31, step.stroke);
  // Each key once, and nothing else.
  EXPECT_EQ(ask(rig, 31, 1, 1).toStdString(), "true|ab|down a,up a,down b,up b");
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstKeys,
                         ::testing::Values(Case{Moment::Loaded, false, "LoadedCovered"},
                                           Case{Moment::Loaded, true, "LoadedCurrent"},
                                           Case{Moment::Painted, false, "PaintedCovered"},
                                           Case{Moment::Painted, true, "PaintedCurrent"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
