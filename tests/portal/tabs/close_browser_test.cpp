// Closing the main window with browser tabs open, through the real tab host:
// close_program runs once, before the browsers go, and nothing from a page
// reaches the program after it.
#include <QTabBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"

using browser_tests::BrowserRig;

namespace {

// Keeps talking to the program until its browser is gone.
const char kChattyPage[] = R"(<!DOCTYPE html><html><body><script>
  var n = 0;
  setInterval(function () { myextension.sendresulttobrowser(String(++n), 'msg_' + location.hash.substring(1) + '_tick_1'); }, 5);
</script></body></html>)";

// Plays the main window: it counts each hook the host calls and every bridge message that arrives
// after close_program. On close_again it asks FormCloseQuery once more and stores the answer in
// window_closed.
struct WindowStandIn {
  int close_program_calls = 0;
  int stop_calls = 0;
  int hide_calls = 0;
  int closes_again = 0;
  int messages_after_close_program = 0;
  bool window_closed = false;

  void attach(portal::BrowserTabHost& host) {
    host.hooks().close_program = [this] { ++close_program_calls; };
    host.hooks().stop_scripts = [this] { ++stop_calls; };
    host.hooks().hide_window = [this] { ++hide_calls; };
    QObject::connect(&host, &portal::BrowserTabHost::bridge_message, &host, [this] {
      if (close_program_calls > 0) ++messages_after_close_program;
    });
    // The main window re-issues close() from the event loop.
    QObject::connect(&host, &portal::BrowserTabHost::close_again, &host, [this, &host] {
      ++closes_again;
      window_closed = host.FormCloseQuery();
    }, Qt::QueuedConnection);
  }
};

}  // namespace

TEST(CloseBrowser, ClosingWithTwoTabsRunsCloseProgramOnceAndClosesAfterTheLastBrowser) {
  BrowserRig rig;
  rig.server.route_html("/chat.html", kChattyPage);
  WindowStandIn window;
  window.attach(*rig.host);
  QUrl one = rig.server.url("/chat.html");
  one.setFragment("1");
  QUrl two = rig.server.url("/chat.html");
  two.setFragment("2");
  rig.add_tab(21, "Pierwszy", one, 1);
  rig.add_tab(22, "Drugi", two, 2);
  // Both pages must already be sending, so any message after close_program would show up in
  // messages_after_close_program.
  ASSERT_TRUE(rig.wait_for_tag("msg_1_tick_1"));
  ASSERT_TRUE(rig.wait_for_tag("msg_2_tick_1"));

  QStringList titles, addresses;
  QObject::connect(rig.host.get(), &portal::BrowserTabHost::title_changed, rig.host.get(),
                   [&](int id, const QString& title) { titles << QStringLiteral("%1 %2").arg(id).arg(title); });
  QObject::connect(rig.host.get(), &portal::BrowserTabHost::address_changed, rig.host.get(),
                   [&](int id, const QUrl& url) { addresses << QStringLiteral("%1 %2").arg(id).arg(url.toString()); });
  QWebEnginePage* page_one = rig.host->SearchChromium_id(21)->page();

  // With browsers open, the first close is refused. close_program and hide_window still run at
  // once, and the host enters its closing state.
  EXPECT_FALSE(rig.host->FormCloseQuery());
  EXPECT_EQ(window.close_program_calls, 1);
  EXPECT_EQ(window.hide_calls, 1);
  EXPECT_TRUE(rig.host->FClosing());
  // A page that changes its title or address while its browser is on the way
  // out: the title is still reported (the slots record it), the address not.
  emit page_one->titleChanged(QStringLiteral("Do widzenia"));
  emit page_one->urlChanged(QUrl(QStringLiteral("http://127.0.0.1/koniec")));
  EXPECT_EQ(titles, QStringList{"21 Do widzenia"});
  EXPECT_TRUE(addresses.isEmpty());
  // A second click during closing is refused too, and close_program is not run again, as the check
  // below confirms.
  EXPECT_FALSE(rig.host->FormCloseQuery());  // the agent clicks again meanwhile

  // The window closes only through close_again, which the host raises after its last browser is
  // gone. It comes exactly once.
  ASSERT_TRUE(test_support::wait_until([&] { return window.window_closed; }));
  EXPECT_EQ(window.close_program_calls, 1);
  EXPECT_EQ(window.closes_again, 1);
  EXPECT_EQ(window.messages_after_close_program, 0);
  EXPECT_TRUE(rig.host->AllTabsMarked());
  EXPECT_EQ(rig.host->SearchChromium_id(21), nullptr);
  EXPECT_EQ(rig.host->SearchChromium_id(22), nullptr);
  // run_page_code reports failure for a tab whose browser no longer exists.
  EXPECT_FALSE(rig.host->run_page_code(21, "1"));
}

TEST(CloseBrowser, WindowCloseIsRefusedWhileOneTabClosesAndScriptsKeepRunning) {
  BrowserRig rig;
  rig.server.route_html("/chat.html", kChattyPage);
  WindowStandIn window;
  window.attach(*rig.host);
  QUrl one = rig.server.url("/chat.html");
  one.setFragment("1");
  rig.add_tab(31, "Pierwszy", one, 1);
  rig.add_tab(32, "Drugi", rig.server.url("/chat.html#2"), 2);
  ASSERT_TRUE(rig.wait_for_tag("msg_2_tick_1"));
  int closed_id = -1;
  QObject::connect(rig.host.get(), &portal::BrowserTabHost::tab_closed, rig.host.get(), [&](int id) { closed_id = id; });

  // This selects tab 31 by index and closes it the way the tab's button would, starting a
  // single-tab close.
  rig.host->setCurrentIndex(rig.host->SearchTab_id(31));
  rig.host->RemoveTabBtnClick();
  EXPECT_TRUE(rig.host->FClosingTab());
  // While a tab is closing, window close is refused without stopping scripts or running
  // close_program.
  EXPECT_FALSE(rig.host->FormCloseQuery());
  EXPECT_EQ(window.stop_calls, 0);
  EXPECT_EQ(window.close_program_calls, 0);

  ASSERT_TRUE(test_support::wait_until([&] { return closed_id == 31; }));
  EXPECT_FALSE(rig.host->FClosingTab());
  // The data page and tab 32 remain, and tab 32 moves to index 1 with its insurer id intact.
  EXPECT_EQ(rig.host->count(), 2);
  EXPECT_EQ(rig.host->SearchChromium_id(31), nullptr);
  EXPECT_EQ(rig.host->SearchTab_id(32), 1);
  EXPECT_EQ(rig.host->insurer_of_tab(1), 32);

  // Now a normal close: it is refused while tab 32's browser remains, and the window closes later
  // through close_again.
  EXPECT_FALSE(rig.host->FormCloseQuery());
  ASSERT_TRUE(test_support::wait_until([&] { return window.window_closed; }));
  EXPECT_EQ(window.close_program_calls, 1);
  EXPECT_EQ(window.messages_after_close_program, 0);
}

TEST(CloseBrowser, DataPageAloneClosesAtOnce) {
  BrowserRig rig;
  WindowStandIn window;
  window.attach(*rig.host);
  // With only the data page, close is allowed at once, after close_program and stop_scripts each
  // run once.
  EXPECT_TRUE(rig.host->FormCloseQuery());
  EXPECT_EQ(window.close_program_calls, 1);
  EXPECT_EQ(window.stop_calls, 1);
  EXPECT_EQ(rig.host->tab_bar()->tabText(0), "Dane");
}
