// The portal address of the catalogue is loaded as it stands: a value
// without a scheme is not turned into a web address, the tab stays empty.
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/browser_test_rig.h"

namespace {

TEST(TabAddress, AnAddressWithoutSchemeLeavesItsTabEmpty) {
  browser_tests::BrowserRig rig;
  rig.server.route_html("/bez.html", "<title>bez</title>");
  rig.server.route_html("/z.html", "<title>z</title>");
  const std::string host = rig.server.origin().substr(std::string("http://").size());
  rig.addresses[1] = QString::fromStdString(host + "/bez.html");
  rig.addresses[2] = QString();
  rig.addresses[3] = QStringLiteral("  ") + rig.server.url("/z.html").toString() + QStringLiteral("  ");
  rig.host->AddTab(1, QStringLiteral("Bez schematu"));
  rig.host->AddTab(2, QStringLiteral("Pusty"));
  rig.host->AddTab(3, QStringLiteral("Ze spacjami"));

  // The tab opened after them has loaded; the other two never asked for anything.
  ASSERT_TRUE(rig.wait_for_load(rig.server.url("/z.html")));
  EXPECT_EQ(rig.server.hits("/bez.html"), 0);
  for (int id : {1, 2}) {
    QWebEngineView* view = rig.host->SearchChromium_id(id);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->url().isEmpty()) << view->url().toString().toStdString();
  }
}

}  // namespace
