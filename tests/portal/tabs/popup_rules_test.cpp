#include "portal/tabs/popup_rules.h"

#include <gtest/gtest.h>

using portal::PopupAction;
using portal::popup_action;

TEST(PopupRules, OnlyHttpAndHttpsGoToTheSystemAndNopopupSwallowsAny) {
  struct Case { bool nopopup; const char* url; PopupAction action; };
  const Case cases[] = {
      {false, "https://portal.example/doc.pdf", PopupAction::OpenExternally},
      {false, "http://127.0.0.1:8765/x", PopupAction::OpenExternally},
      {false, "HTTPS://PORTAL.EXAMPLE/", PopupAction::OpenExternally},
      {false, "file:///etc/passwd", PopupAction::Refuse},
      {false, "javascript:alert(1)", PopupAction::Refuse},
      {false, "smb://host/share", PopupAction::Refuse},
      {false, "mailto:a@b.pl", PopupAction::Refuse},
      {false, "", PopupAction::Refuse},
      {true, "https://portal.example/doc.pdf", PopupAction::Swallow},
      {true, "file:///etc/passwd", PopupAction::Swallow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(popup_action(c.nopopup, QUrl(QString::fromUtf8(c.url))), c.action) << c.url << " " << c.nopopup;
  }
}

TEST(PopupThrottle, OnePopupASecondPerTab) {
  struct Call { int id; qint64 now_ms; bool allowed; };
  const Call calls[] = {
      {1, 5000, true},  {1, 5000, false}, {1, 5999, false}, {2, 5999, true},  // another tab has its own second
      {1, 6000, true},  {1, 6500, false}, {2, 6998, false}, {2, 6999, true},
      {1, 100000, true},
  };
  portal::PopupThrottle throttle;
  for (const Call& c : calls) EXPECT_EQ(throttle.allow(c.id, c.now_ms), c.allowed) << c.id << " @" << c.now_ms;
}
