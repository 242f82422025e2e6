/*
 * Pins the pure rules behind pop-ups. popup_action decides a window's fate from the nopopup flag
 * and its address. PopupThrottle paces pop-ups per tab id against a time the caller passes in, so
 * the test drives the clock itself. forget clears one id without touching the others.
 */
#include "portal/tabs/popup_rules.h"

#include <gtest/gtest.h>

using portal::PopupAction;
using portal::popup_action;

// A set nopopup flag wins over the address, so even file: is swallowed rather than refused;
// without the flag only http and https, in any case, go out.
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

TEST(PopupThrottle, OnePopupASecondAndAHandfulInAllPerTab) {
  using portal::PopupPace;
  // The counts below assume five pop-ups per tab, and the assertion stops the build if that limit
  // changes.
  static_assert(portal::PopupThrottle::kMaxPerTab == 5);
  struct Call { int id; qint64 now_ms; PopupPace pace; };
  // Tab 1 opens at 5000, so 5000 and 5999 are too soon and 6000, exactly 1000 ms later, opens; the
  // too-soon call at 5999 does not restart the second. Tab 1 opens again at 100000, 101000 and
  // 102000 for five in all, and from then on it is refused at any time.
  const Call calls[] = {
      {1, 5000, PopupPace::Open},    {1, 5000, PopupPace::TooSoon}, {1, 5999, PopupPace::TooSoon},
      {2, 5999, PopupPace::Open},  // another tab has its own second and its own count
      {1, 6000, PopupPace::Open},    {1, 6500, PopupPace::TooSoon}, {2, 6998, PopupPace::TooSoon},
      {2, 6999, PopupPace::Open},    {1, 100000, PopupPace::Open},  {1, 101000, PopupPace::Open},
      {1, 102000, PopupPace::Open},  // the fifth of tab 1
      {1, 103000, PopupPace::LimitReached}, {1, 999999, PopupPace::LimitReached},
      {2, 200000, PopupPace::Open},
  };
  portal::PopupThrottle throttle;
  for (const Call& c : calls) EXPECT_EQ(throttle.pace(c.id, c.now_ms), c.pace) << c.id << " @" << c.now_ms;
  // A new tab of the same insurer starts afresh; the other tab keeps its count.
  throttle.forget(1);
  EXPECT_EQ(throttle.pace(1, 1000000), PopupPace::Open);
  // Tab 2 had opened three (5999, 6999, 200000), so these two make five and the next one is
  // refused.
  EXPECT_EQ(throttle.pace(2, 1000000), PopupPace::Open);
  EXPECT_EQ(throttle.pace(2, 1001000), PopupPace::Open);
  EXPECT_EQ(throttle.pace(2, 1002000), PopupPace::LimitReached);
}
