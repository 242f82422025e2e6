/*
 * Checks, case by case, which addresses portal::page_request_allowed lets a page request: http,
 * https, ws, wss, data and blob pass in any letter case, while qrc, file, ftp, chrome, javascript,
 * smb and the empty address are refused.
 */
#include "portal/tabs/page_request_filter.h"

#include <gtest/gtest.h>

TEST(PageRequestFilter, OnlyWebAddressesPass) {
  struct Case { const char* url; bool allowed; };
  const Case cases[] = {
      {"http://127.0.0.1:8765/x", true},
      {"https://portal.example/a?b=c", true},
      {"HTTPS://PORTAL.EXAMPLE/", true},
      {"data:text/plain,abc", true},
      {"blob:https://portal.example/0f1e", true},
      {"wss://portal.example/kalkulator", true},
      {"ws://127.0.0.1:8765/x", true},
      {"qrc:/qtwebchannel/qwebchannel.js", false},
      {"QRC:///logo.png", false},
      {"file:///etc/passwd", false},
      {"ftp://host/x", false},
      {"chrome://version", false},
      {"javascript:alert(1)", false},
      {"smb://host/share", false},
      {"", false},
  };
  // Each address is built from UTF-8, and a failing case prints the address that broke.
  for (const Case& c : cases)
    EXPECT_EQ(portal::page_request_allowed(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
}
