// Browsers prepared before the start, through the real tab host: a portal
// opened in one sees exactly what it sees in a browser made for its tab (the
// same first load, history length and referrer, nothing left by another
// tab), and prepared browsers go with their tab or with the window.
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"

using browser_tests::BridgeCall;
using browser_tests::BrowserRig;

namespace {

// Reports what the page found on its first run and once loaded through the
// bridge, for its own slot (from its address), and leaves something in the
// tab's session.
const char kPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Portal</title><script>
  var slot = new URLSearchParams(location.search).get('slot');
  myextension.sendresulttobrowser(
      history.length + '|' + document.referrer + '|' + sessionStorage.length + '|' + document.visibilityState,
      'msg_' + slot + '_first_1');
  sessionStorage.setItem('tab', slot);
  window.addEventListener('load', function () {
    myextension.sendresulttobrowser(history.length + '|' + document.title, 'msg_' + slot + '_load_1');
  });
</script></head><body>kalkulator</body></html>)HTML";

// What the tab host reports of one tab, in order, the tab's own address
// written as "@" so that two tabs compare; what its page sends, apart (the
// bridge has its own way to the program).
class TabEvents {
 public:
  TabEvents(BrowserRig& rig, int id, const QUrl& address) : id_(id), address_(address) {
    portal::BrowserTabHost* host = rig.host.get();
    QObject::connect(host, &portal::BrowserTabHost::load_finished, host,
                     [this](int id, bool ok, int status, const QUrl& url) {
                       if (id == id_) events << QStringLiteral("load end %1 %2 %3").arg(ok).arg(status).arg(where(url));
                     });
    QObject::connect(host, &portal::BrowserTabHost::address_changed, host, [this](int id, const QUrl& url) {
      if (id == id_) events << QStringLiteral("address %1").arg(where(url));
    });
    QObject::connect(host, &portal::BrowserTabHost::title_changed, host, [this](int id, const QString& title) {
      // Before its own title a page is titled by its address without the scheme.
      const bool address = QUrl(QStringLiteral("http://") + title) == address_;
      if (id == id_) events << QStringLiteral("title %1").arg(address ? QStringLiteral("@") : title);
    });
    QObject::connect(host, &portal::BrowserTabHost::bridge_message, host,
                     [this](int id, const QString&, const QString& value) {
                       if (id == id_) page << value;
                     });
  }

  // The page's own load start, from the tab's browser.
  void watch_load_start(QWebEngineView* view) {
    QObject::connect(view->page(), &QWebEnginePage::loadStarted, view,
                     [this] { events << QStringLiteral("load start"); });
  }

  QStringList events;
  QStringList page;

 private:
  QString where(const QUrl& url) const { return url == address_ ? QStringLiteral("@") : url.toString(); }

  int id_;
  QUrl address_;
};

QUrl portal_address(BrowserRig& rig, int slot) {
  QUrl url = rig.server.url("/portal.html");
  url.setQuery(QStringLiteral("slot=%1").arg(slot));
  return url;
}

}  // namespace

TEST(PreparedBrowsers, APortalSeesTheSameFirstLoadAsInAFreshBrowser) {
  BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);

  // A browser made for its tab: nothing prepared.
  const QUrl fresh_address = portal_address(rig, 1);
  TabEvents fresh(rig, 1, fresh_address);
  rig.add_tab(1, QString::fromUtf8("Świeża"), fresh_address, 1);
  fresh.watch_load_start(rig.host->SearchChromium_id(1));
  ASSERT_TRUE(test_support::wait_until([&] { return fresh.page.size() == 2 && fresh.events.contains("load end 1 200 @"); }))
      << fresh.events.join('\n').toStdString();

  // A prepared browser: its renderer runs before its tab exists.
  rig.host->prepare_browsers(1);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->ready_browsers() == 1; }));
  const QUrl prepared_address = portal_address(rig, 2);
  TabEvents prepared(rig, 2, prepared_address);
  rig.add_tab(2, QString::fromUtf8("Przygotowana"), prepared_address, 2);
  QWebEngineView* view = rig.host->SearchChromium_id(2);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(rig.host->prepared_browsers(), 0);
  EXPECT_GT(view->page()->renderProcessPid(), 0);  // taken from the prepared ones
  prepared.watch_load_start(view);
  ASSERT_TRUE(test_support::wait_until([&] { return prepared.page.size() == 2 && prepared.events.contains("load end 1 200 @"); }))
      << prepared.events.join('\n').toStdString();

  // The page's first run: one entry of history, no referrer, an empty
  // session of its own, shown.
  EXPECT_EQ(fresh.page, QStringList({"1||0|visible", "1|Portal"}));
  EXPECT_EQ(prepared.page, fresh.page);
  // The same events in the same order, the page loaded once in each.
  EXPECT_EQ(fresh.events, QStringList({"load start", "address @", "title @", "title Portal", "load end 1 200 @"}))
      << fresh.events.join('\n').toStdString();
  EXPECT_EQ(prepared.events, fresh.events) << prepared.events.join('\n').toStdString();
  EXPECT_EQ(rig.server.hits("/portal.html"), 2);
  EXPECT_EQ(view->page()->history()->count(), 1);
}

// Reports the size of the page's window on its first run.
const char kSizedPortal[] = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Portal</title><script>
  var slot = new URLSearchParams(location.search).get('slot');
  myextension.sendresulttobrowser(window.innerWidth + 'x' + window.innerHeight, 'msg_' + slot + '_size_1');
</script></head><body>kalkulator</body></html>)HTML";

// The tab host grows or shrinks while browsers wait for their tabs (the tab
// bar grows with the first insurer's tab): a portal still opens at the size
// of its tab, the same as in a browser made for it.
TEST(PreparedBrowsers, APortalOpensAtItsTabsSizeAfterTheHostResized) {
  BrowserRig rig;
  rig.server.route_html("/portal.html", kSizedPortal);
  rig.host->prepare_browsers(2);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->ready_browsers() == 2; }));
  rig.host->resize(700, 500);

  QStringList sizes;
  QObject::connect(rig.host.get(), &portal::BrowserTabHost::bridge_message, rig.host.get(),
                   [&](int, const QString&, const QString& value) { sizes << value; });
  rig.add_tab(1, QStringLiteral("Przygotowana"), portal_address(rig, 1), 1);
  ASSERT_TRUE(test_support::wait_until([&] { return sizes.size() == 1; }));
  rig.host->resize(640, 480);
  rig.add_tab(2, QStringLiteral("Przygotowana po raz drugi"), portal_address(rig, 2), 2);
  ASSERT_TRUE(test_support::wait_until([&] { return sizes.size() == 2; }));
  ASSERT_EQ(rig.host->prepared_browsers(), 0);
  rig.add_tab(3, QString::fromUtf8("Świeża"), portal_address(rig, 3), 3);
  ASSERT_TRUE(test_support::wait_until([&] { return sizes.size() == 3; }));

  // Every tab's browser has the size of the tab area, and so has each page.
  for (int id : {1, 2, 3}) {
    QWebEngineView* view = rig.host->SearchChromium_id(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), rig.host->SearchChromium_id(3)->size()) << id;
  }
  const QSize tab_area = rig.host->SearchChromium_id(3)->size();
  EXPECT_EQ(sizes[1], QStringLiteral("%1x%2").arg(tab_area.width()).arg(tab_area.height()));
  EXPECT_EQ(sizes[1], sizes[2]);
}

TEST(PreparedBrowsers, FollowTheCountServeOneTabEachAndGoWithTheWindow) {
  BrowserRig rig;
  rig.server.route_html("/portal.html", kPortal);

  rig.host->prepare_browsers(3);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->prepared_browsers() == 3; }));
  rig.host->prepare_browsers(1);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->prepared_browsers() == 1; }));

  // A tab takes the prepared browser; closing the tab destroys it, it never
  // goes back to the prepared ones.
  rig.add_tab(5, "Pierwsza", portal_address(rig, 1), 1);
  EXPECT_EQ(rig.host->prepared_browsers(), 0);
  const QPointer<QWebEngineView> used = rig.host->SearchChromium_id(5);
  ASSERT_TRUE(rig.wait_for_tag("msg_1_first_1"));
  ASSERT_TRUE(rig.host->close_tab_of(5));
  ASSERT_TRUE(test_support::wait_until([&] { return used.isNull(); }));
  EXPECT_EQ(rig.host->prepared_browsers(), 0);

  // The window closes with browsers prepared and a tab open: the prepared
  // ones go at once, and none is prepared any more.
  rig.add_tab(6, "Druga", portal_address(rig, 1), 1);
  rig.host->prepare_browsers(2);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->prepared_browsers() == 2; }));
  EXPECT_FALSE(rig.host->FormCloseQuery());
  EXPECT_EQ(rig.host->prepared_browsers(), 0);
  rig.host->prepare_browsers(2);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->AllTabsMarked(); }));
  EXPECT_EQ(rig.host->prepared_browsers(), 0);
}
