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
