#include "app/display_check.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

struct PlatformCase {
  const char* argument;  // "-platform"
  const char* variable;  // QT_QPA_PLATFORM
  const char* wayland;   // WAYLAND_DISPLAY
  bool opens_x;
};

}  // namespace

TEST(DisplayCheck, KnowsWhenQtWillOpenAnXDisplay) {
  const PlatformCase cases[] = {
      // clang-format off
      {"",          "",                 "",          true},   // Qt's own choice on an X desktop
      {"",          "",                 "wayland-0", false},  // a Wayland desktop may be chosen
      {"",          "xcb",              "wayland-0", true},
      {"",          "xcb:nomitshm",     "",          true},   // options after the name
      {"",          "offscreen",        "",          false},
      {"",          "wayland;xcb",      "",          false},  // Qt falls back by itself
      {"offscreen", "xcb",              "",          false},  // the argument comes first
      {"xcb",       "offscreen",        "",          true},
      {"",          "xcbx",             "",          false},
      // clang-format on
  };
  for (const PlatformCase& c : cases) {
    EXPECT_EQ(opens_x_display(QString::fromLatin1(c.argument), QString::fromLatin1(c.variable),
                              QString::fromLatin1(c.wayland)),
              c.opens_x)
        << "argument \"" << c.argument << "\", QT_QPA_PLATFORM \"" << c.variable << "\", WAYLAND_DISPLAY \""
        << c.wayland << '"';
  }
}

TEST(DisplayCheck, ReadsThePlatformArgument) {
  const char* with[] = {"velmaro", "-style", "fusion", "-platform", "offscreen"};
  const char* without[] = {"velmaro", "-platform"};
  EXPECT_EQ(platform_argument(5, const_cast<char**>(with)), QStringLiteral("offscreen"));
  EXPECT_EQ(platform_argument(2, const_cast<char**>(without)), QString());
}

TEST(DisplayCheck, ADisplayNobodyServesIsNamedInTheMessage) {
  const std::optional<QString> why = unreachable_x_display(QByteArrayLiteral(":4999"));
  ASSERT_TRUE(why);
  EXPECT_TRUE(why->contains(QStringLiteral(":4999"))) << why->toStdString();
}

// Qt connects to the display as the application object is made, right after
// these steps: the browser's settings come first, so that nothing of the
// start stands between the display's check and Qt's connection.
TEST(DisplayCheck, IsTheLastStepBeforeQtConnects) {
  QStringList steps;
  const std::optional<QString> why = prepare_then_check_display(
      [&] { steps << QStringLiteral("browser prepared"); },
      [&]() -> std::optional<QString> {
        steps << QStringLiteral("display checked");
        return QStringLiteral("no display");
      });
  EXPECT_EQ(steps, (QStringList{"browser prepared", "display checked"}));
  EXPECT_EQ(why, QStringLiteral("no display"));
}
