// Pop-ups never open inside the program: http/https go to the system's
// browser, other schemes nowhere, and the script's document click swallows one.
#include <QTabBar>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"

using browser_tests::BrowserRig;

TEST(PopupBrowser, PopupsGoOutsideOnlyForHttpAndNopopupSwallowsExactlyOne) {
  BrowserRig rig;
  rig.server.route_html("/popup.html", "<p>portal</p>");
  std::vector<QUrl> opened;
  int popups = 0;
  bool nopopup = false;
  rig.host->hooks().open_external = [&](const QUrl& url) { opened.push_back(url); };
  rig.host->hooks().take_nopopup = [&](int id) {
    EXPECT_EQ(id, 5);
    ++popups;
    const bool was = nopopup;
    nopopup = false;
    return was;
  };
  // Each pop-up comes a second after the one before, as far as the limit can tell.
  qint64 now = 0;
  rig.host->hooks().now_ms = [&] { return now += 1000; };
  rig.add_tab(5, "A", rig.server.url("/popup.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/popup.html")));

  rig.host->run_page_code(5, "window.open('/dokument.pdf');");
  ASSERT_TRUE(test_support::wait_until([&] { return popups == 1; }));
  nopopup = true;
  rig.host->run_page_code(5, "window.open('/swallowed.pdf');");
  ASSERT_TRUE(test_support::wait_until([&] { return popups == 2; }));
  // Chromium itself refuses file: pop-ups from a web page; about: reaches the host.
  rig.host->run_page_code(5, "window.open('file:///etc/passwd'); window.open('about:blank');");
  ASSERT_TRUE(test_support::wait_until([&] { return popups == 3; }));
  rig.host->run_page_code(5, "window.open('/drugi.pdf', '_blank');");
  ASSERT_TRUE(test_support::wait_until([&] { return popups == 4; }));

  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], rig.server.url("/dokument.pdf"));
  EXPECT_EQ(opened[1], rig.server.url("/drugi.pdf"));
  EXPECT_FALSE(nopopup);
}

// window.open fifty times in a loop: one window goes to the system browser,
// the rest are dropped; a second later the tab may open one again, and
// another tab has its own second.
TEST(PopupBrowser, APageOpensAtMostOneWindowASecond) {
  BrowserRig rig;
  rig.server.route_html("/page.html", "<p>portal</p>");
  std::vector<QUrl> opened;
  int requests = 0;
  qint64 now = 10000;
  rig.host->hooks().now_ms = [&] { return now; };
  rig.host->hooks().take_nopopup = [&](int) {
    ++requests;
    return false;
  };
  rig.add_tab(5, "A", rig.server.url("/page.html"), 1);
  rig.add_tab(6, "B", rig.server.url("/page.html"), 2);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.loads.size() >= 2; }));
  rig.host->hooks().open_external = [&](const QUrl& url) { opened.push_back(url); };

  rig.host->run_page_code(5, "for (var i = 0; i < 50; ++i) window.open('/okno' + i + '.html');");
  ASSERT_TRUE(test_support::wait_until([&] { return requests == 50; }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], rig.server.url("/okno0.html"));

  rig.host->run_page_code(6, "window.open('/b.html');");
  ASSERT_TRUE(test_support::wait_until([&] { return requests == 51; }));
  ASSERT_EQ(opened.size(), 2u);

  now += 999;
  rig.host->run_page_code(5, "window.open('/za-wczesnie.html');");
  ASSERT_TRUE(test_support::wait_until([&] { return requests == 52; }));
  EXPECT_EQ(opened.size(), 2u);
  now += 1;
  rig.host->run_page_code(5, "window.open('/po-sekundzie.html');");
  ASSERT_TRUE(test_support::wait_until([&] { return requests == 53; }));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], rig.server.url("/po-sekundzie.html"));
}

// A page that opens a window every second: the tab hands five to the
// system in its life and drops the rest; the insurer's next tab starts afresh.
TEST(PopupBrowser, ATabOpensAHandfulOfWindowsInItsLife) {
  BrowserRig rig;
  rig.server.route_html("/page.html", "<p>portal</p>");
  std::vector<QUrl> opened;
  int requests = 0;
  qint64 now = 0;
  rig.host->hooks().now_ms = [&] { return now += 1000; };
  rig.host->hooks().take_nopopup = [&](int) {
    ++requests;
    return false;
  };
  rig.host->hooks().open_external = [&](const QUrl& url) { opened.push_back(url); };
  rig.add_tab(5, "A", rig.server.url("/page.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/page.html")));

  for (int i = 0; i < 8; ++i) {
    rig.host->run_page_code(5, QStringLiteral("window.open('/okno%1.html');").arg(i));
    ASSERT_TRUE(test_support::wait_until([&] { return requests == i + 1; }));
  }
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened[4], rig.server.url("/okno4.html"));

  ASSERT_TRUE(rig.host->close_tab_of(5));
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->SearchTab_id(5) < 0; }));
  rig.loads.clear();
  rig.add_tab(5, "A", rig.server.url("/page.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/page.html")));
  rig.host->run_page_code(5, "window.open('/nowa-karta.html');");
  ASSERT_TRUE(test_support::wait_until([&] { return requests == 9; }));
  ASSERT_EQ(opened.size(), 6u);
  EXPECT_EQ(opened[5], rig.server.url("/nowa-karta.html"));
}

TEST(PopupBrowser, EveryTabButDaneHasACloseButtonSayingZamknij) {
  BrowserRig rig;
  rig.add_tab(5, "A", QUrl(), 1);
  rig.add_tab(6, "B", QUrl(), 2);
  QTabBar* bar = rig.host->tab_bar();
  ASSERT_EQ(bar->count(), 3);
  EXPECT_EQ(bar->tabButton(0, QTabBar::RightSide), nullptr);
  for (int i = 1; i < 3; ++i) {
    QWidget* button = bar->tabButton(i, QTabBar::RightSide);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Zamknij");
  }
  EXPECT_FALSE(bar->tabIcon(1).isNull());
  rig.host->set_tab_in_progress(5, false);
  EXPECT_TRUE(bar->tabIcon(1).isNull());
  EXPECT_EQ(rig.host->SearchTab_id(6), 2);
  QWebEngineView* view = nullptr;
  ASSERT_TRUE(rig.host->BrowserOfTab(2, view));
  int index = -1;
  EXPECT_TRUE(rig.host->TabIndexOfBrowser(view, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(rig.host->TabIndexOfBrowser(view->page(), index));
  EXPECT_FALSE(rig.host->BrowserOfTab(0, view));
  EXPECT_FALSE(rig.host->BrowserOfTab(3, view));

  // The close button of tab 1 closes that tab.
  static_cast<QToolButton*>(bar->tabButton(1, QTabBar::RightSide))->click();
  ASSERT_TRUE(test_support::wait_until([&] { return bar->count() == 2; }));
  EXPECT_EQ(rig.host->SearchTab_id(5), -1);
  EXPECT_EQ(rig.host->SearchTab_id(6), 1);
}
