// The browser runtime: Polish language, cookies and cache gone at every start,
// folders under "cef" in the program folder, the ready notice, the trimmed menu.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"
#include "portal/tabs/portal_view.h"

using browser_tests::BrowserRig;

namespace {

// The page holds nothing but a reference to "/cached.js". Counting the server's hits on that
// script shows whether the browser's cache was used, and running the script reports the tag
// "msg_1_js_1" through the bridge.
const char kScriptPage[] = R"(<!DOCTYPE html><html><head><script src="/cached.js"></script></head><body></body></html>)";

// Both pages load the same script, so loading either one ends with the tag "msg_1_js_1". Only
// "/setcookie.html" sets the hour-long session cookie that the restart test looks for.
void route_fixtures(test_support::FixtureHttpServer& server) {
  server.route("/setcookie.html", {200, "text/html; charset=utf-8",
                                   {{"Set-Cookie", "sesja=abc; Max-Age=3600; Path=/"}}, kScriptPage});
  server.route_html("/echo.html", kScriptPage);
  // The hour-long public cache header lets the echo page within the same run take the script from
  // the cache, so the server sees a single hit until a restart.
  server.route("/cached.js", {200, "text/javascript",
                              {{"Cache-Control", "public, max-age=3600"}},
                              "myextension.sendresulttobrowser(location.pathname, 'msg_1_js_1');"});
}

}  // namespace

TEST(RuntimeBrowser, ProfileLivesUnderCefWithSessionCookiesOnlyAndPolish) {
  BrowserRig rig;
  QWebEngineProfile* profile = rig.runtime->profile();
  EXPECT_FALSE(profile->isOffTheRecord());
  EXPECT_EQ(profile->cachePath(), rig.program_folder.file("cef/cache"));
  EXPECT_EQ(profile->persistentStoragePath(), rig.program_folder.file("cef/User Data"));
  EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
  EXPECT_EQ(profile->settings()->unknownUrlSchemePolicy(), QWebEngineSettings::DisallowUnknownUrlSchemes);
  // Portal sessions and site storage live there: nobody else may look in.
  const QFile::Permissions mode_bits(0x7077);
  // The mask holds Qt's owner, group and other permission bits. Requiring the masked result to be
  // exactly owner read, write and execute means that no group or other bit may be set on any of
  // the three folders.
  for (const char* folder : {"cef", "cef/cache", "cef/User Data"})
    EXPECT_EQ(QFile::permissions(rig.program_folder.file(folder)) & mode_bits,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        << folder;

  rig.server.route_html("/lang.html", "<p>x</p>");
  rig.add_tab(1, "A", rig.server.url("/lang.html"), 1);
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/lang.html")));
  // The header must begin with "pl": rfind from position 0 returns 0 only for a prefix.
  EXPECT_EQ(rig.server.last_header("/lang.html", "Accept-Language").rfind("pl", 0), 0u)
      << rig.server.last_header("/lang.html", "Accept-Language");
  ASSERT_FALSE(rig.loads.empty());
  EXPECT_TRUE(rig.loads.back().ok);
  EXPECT_EQ(rig.loads.back().http_status, 200);
}

TEST(RuntimeBrowser, ContextReadyIsAnnouncedOnceFromTheEventLoop) {
  BrowserRuntime runtime(browser_tests::folder_kept_until_exit().path());
  int ready = 0;
  QObject::connect(&runtime, &BrowserRuntime::context_ready, [&] { ++ready; });
  // A count of zero straight after the connection shows the constructor itself did not announce
  // readiness; the notice must come later, from the event loop.
  EXPECT_EQ(ready, 0);
  ASSERT_TRUE(test_support::wait_until([&] { return ready > 0; }));
  // One further pass of the event loop would deliver a second queued notice, so the count of one
  // shows the notice came only once.
  QCoreApplication::processEvents();
  EXPECT_EQ(ready, 1);
}

TEST(RuntimeBrowser, CookiesAndCacheAreGoneAfterARestart) {
  BrowserRig rig;
  route_fixtures(rig.server);
  rig.add_tab(1, "A", rig.server.url("/setcookie.html"), 1);
  ASSERT_TRUE(rig.wait_for_tag("msg_1_js_1"));
  // Clearing the calls makes the next wait match only the echo page's report, not the one already
  // received from the cookie page.
  rig.calls.clear();
  rig.host->SearchChromium_id(1)->load(rig.server.url("/echo.html"));
  ASSERT_TRUE(rig.wait_for_tag("msg_1_js_1"));
  // Within one run the cookie is sent and the script comes from the cache.
  EXPECT_NE(rig.server.last_header("/echo.html", "Cookie").find("sesja=abc"), std::string::npos);
  // A single hit means the echo page took the script from the cache.
  EXPECT_EQ(rig.server.hits("/cached.js"), 1);

  // After the restart, the echo page's second hit, a missing cookie and a second script hit
  // together show that both the cookie and the cache were wiped.
  rig.restart();
  rig.calls.clear();
  rig.add_tab(1, "A", rig.server.url("/echo.html"), 1);
  ASSERT_TRUE(rig.wait_for_tag("msg_1_js_1"));
  EXPECT_EQ(rig.server.hits("/echo.html"), 2);
  EXPECT_EQ(rig.server.last_header("/echo.html", "Cookie"), "");
  EXPECT_EQ(rig.server.hits("/cached.js"), 2);
}

TEST(RuntimeBrowser, ContextMenuLosesDeveloperToolsAndPageSource) {
  BrowserRig rig;
  rig.add_tab(1, "A", QUrl(), 1);
  QWebEnginePage* page = rig.host->SearchChromium_id(1)->page();
  QMenu menu;
  QAction* back = page->action(QWebEnginePage::Back);
  menu.addAction(back);
  menu.addAction(page->action(QWebEnginePage::ViewSource));
  menu.addAction(page->action(QWebEnginePage::InspectElement));
  // Of the three actions, only Back may remain, and it must be the same action object.
  portal::PortalView::remove_developer_actions(&menu, page);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions().first(), back);
}

// A portal page may load web addresses (and data: and blob: made from them),
// but nothing of the program's own resources and no local file.
TEST(RuntimeBrowser, PagesCannotReachTheProgramsResourcesOrLocalFiles) {
  BrowserRig rig;
  rig.server.route_html("/probe.html", R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
      function report(what, how) { myextension.sendresulttobrowser(how, 'msg_1_' + what + '_1'); }
    </script>
    <script src="qrc:/qtwebchannel/qwebchannel.js"
            onload="report('script', 'loaded')" onerror="report('script', 'refused')"></script>
    </head><body>
    <img src="qrc:/insurers/default_logo.png" onload="report('logo', 'loaded')" onerror="report('logo', 'refused')">
    <img src="data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"
         onload="report('data', 'loaded')" onerror="report('data', 'refused')">
    <script>
      fetch('qrc:/qtwebchannel/qwebchannel.js').then(function () { report('fetch', 'loaded'); },
                                                     function () { report('fetch', 'refused'); });
      var blob = URL.createObjectURL(new Blob(['abc'], {type: 'text/plain'}));
      fetch(blob).then(function (r) { return r.text(); })
                 .then(function (t) { report('blob', t); }, function () { report('blob', 'refused'); });
      fetch('file:///etc/hostname').then(function () { report('file', 'loaded'); },
                                         function () { report('file', 'refused'); });
    </script></body></html>)HTML");
  rig.add_tab(1, "A", rig.server.url("/probe.html"), 1);
  // The data: image and the blob fetch must succeed, and the blob must return its text "abc".
  // Everything reached through qrc: or file: must be refused.
  const std::map<QString, QString> expected = {
      {"msg_1_script_1", "refused"}, {"msg_1_logo_1", "refused"}, {"msg_1_fetch_1", "refused"},
      {"msg_1_file_1", "refused"},   {"msg_1_data_1", "loaded"},  {"msg_1_blob_1", "abc"},
  };
  for (const auto& [tag, value] : expected) {
    ASSERT_TRUE(rig.wait_for_tag(tag)) << tag.toStdString();
    // Every report under the tag is checked, so a second report with a different value also fails
    // the test.
    for (const browser_tests::BridgeCall& c : rig.calls)
      if (c.tag == tag) {
        EXPECT_EQ(c.value.toStdString(), value.toStdString()) << tag.toStdString();
      }
  }
}
