// A page under another tab whose script has ended stops believing it has the
// input focus (its caret stops blinking, so a covered browser draws nothing
// while nothing happens), and keys sent to it afterwards still arrive: the
// ordered path gives it the focus back first.
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "portal/script/key_plan.h"
#include "portal/script/page_commands.h"
#include "support/browser_test_rig.h"

using browser_tests::BrowserRig;

namespace {

const char kPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Portal</title></head>
<body><input id="pole" autofocus></body></html>)HTML";

// What page `id` of slot `slot` says about its focus and its field, asked
// through the tab's ordered path and answered through the bridge.
QString ask(BrowserRig& rig, int id, int slot, int question) {
  return rig.answer(id, QStringLiteral("msg_%1_pytanie_%2").arg(slot).arg(question),
                    QStringLiteral("document.hasFocus() + '|' + document.getElementById('pole').value"));
}

}  // namespace

TEST(CoveredFocus, AnEndedScriptsCoveredPageLetsTheFocusGoAndStillTakesKeys) {
  BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);
  const QUrl address = rig.server.url("/portal.html");
  rig.add_tab(31, QStringLiteral("Alfa"), address, 1);
  ASSERT_TRUE(rig.wait_for_load(address));
  ASSERT_EQ(rig.host->currentIndex(), 0);  // the data page lies over the portal
  // The widget that takes a page's input exists once its first page has been drawn.
  QWebEngineView* view = rig.host->SearchChromium_id(31);
  ASSERT_TRUE(test_support::wait_until([&] { return view->focusProxy() != nullptr; }));

  // The script has given the covered page the focus, and its first keys arrive.
  const auto type = [&](const QString& text) {
    for (const QString& code : page_commands::focus(QStringLiteral("#pole"))) rig.host->run_page_code(31, code);
    for (const InputStep& step : text_plan(text)) rig.host->send_key(31, step.stroke);
  };
  type(QStringLiteral("ab"));
  EXPECT_EQ(ask(rig, 31, 1, 1).toStdString(), "true|ab");

  // Its script ends: the covered page no longer has the focus.
  rig.host->script_done(31);
  EXPECT_TRUE(test_support::wait_until([&] { return rig.host->focus_released(31); }, 10000));
  EXPECT_TRUE(ask(rig, 31, 1, 2).startsWith(QStringLiteral("false|")));

  // Keys still reach it, the path giving it the focus first.
  type(QStringLiteral("cd"));
  EXPECT_EQ(ask(rig, 31, 1, 3).toStdString(), "true|abcd");
}
