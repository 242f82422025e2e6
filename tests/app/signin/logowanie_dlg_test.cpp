// The login dialog: its password field, and its hand-placed controls, which
// after the standardisation sit where the designed layout puts them, in
// proportion, with the emblem's designed left edge half outside the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/signin/logowanie_dlg.h"
#include "app/skins.h"
#include "support/application_look_guard.h"
#include "support/desktop_font.h"
#include "support/temp_folder.h"

namespace {

// A designed rectangle at the scale new/old, each edge rounded.
QRect in_proportion(const QRect& designed, int new_pixels, int old_pixels) {
  const auto scale = [&](int v) { return qRound(static_cast<double>(v) * new_pixels / old_pixels); };
  const int left = scale(designed.x());
  const int top = scale(designed.y());
  return {left, top, scale(designed.x() + designed.width()) - left, scale(designed.y() + designed.height()) - top};
}

int vertical_centre(const QWidget* w) { return w->y() + w->height() / 2; }

}  // namespace

TEST(LoginDialog, ThePasswordShowsAsStarsInTheProgramsSkin) {
  // The skin is on the application before the dialog is made, as at start.
  test_support::ApplicationLookGuard look;
  register_program_skins();
  ASSERT_TRUE(apply_application_skin(*qApp));
  {
    test_support::TempFolder dir;
    Tlogowanie_dlg dialog(dir.file("opcje.ini"));
    dialog.cx_pass->setText(QStringLiteral("tajne"));
    EXPECT_EQ(dialog.cx_pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.cx_pass->displayText(), QStringLiteral("*****"));
    dialog.show();  // polished in the skin
    QApplication::processEvents();
    EXPECT_EQ(dialog.cx_pass->displayText(), QStringLiteral("*****"));
    EXPECT_EQ(dialog.cx_pass->text(), QStringLiteral("tajne"));
    EXPECT_EQ(dialog.cx_user->echoMode(), QLineEdit::Normal);
    // The same once the skin's style sheet is set again with the dialog open.
    qApp->setStyleSheet(qApp->styleSheet() + QStringLiteral("\n"));
    QApplication::processEvents();
    EXPECT_EQ(dialog.cx_pass->displayText(), QStringLiteral("*****"));
  }
  unregister_program_skins();
}

TEST(LoginDialog, HandPlacedControlsKeepTheirPlacesInProportionAfterTheRescale) {
  struct Case {
    int desktop_height;  // negative pixels
    int new_pixels;      // the desktop's height less the adjustment
  };
  const Case cases[] = {{-12, 15}, {-18, 21}, {-11, 14}};
  const int designed_pixels = 11;  // the dialog is designed in an 11-pixel font
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop_height);
    test_support::DesktopFont desktop(QStringLiteral("DejaVu Sans"), c.desktop_height);
    test_support::TempFolder dir;
    Tlogowanie_dlg dialog(dir.file("opcje.ini"));
    const auto scaled = [&](const QRect& r) { return in_proportion(r, c.new_pixels, designed_pixels); };

    EXPECT_EQ(dialog.font().pixelSize(), c.new_pixels);
    EXPECT_EQ(dialog.size(), scaled(QRect(0, 0, 252, 138)).size());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // still a fixed dialog border
    EXPECT_EQ(dialog.cx_user->geometry(), scaled(QRect(113, 35, 110, 22)));
    EXPECT_EQ(dialog.cx_pass->geometry(), scaled(QRect(113, 62, 110, 22)));
    EXPECT_EQ(dialog.Label1->geometry(), scaled(QRect(72, 38, 41, 16)));
    EXPECT_EQ(dialog.Label2->geometry(), scaled(QRect(72, 65, 41, 16)));
    // The bottom panel of the buttons spans the dialog's bottom edge.
    const QWidget* panel = dialog.BitBtn1->parentWidget();
    EXPECT_EQ(panel->geometry(), scaled(QRect(0, 100, 252, 38)));
    EXPECT_EQ(panel->geometry().bottom(), dialog.rect().bottom());
    EXPECT_EQ(panel->width(), dialog.width());
    // Each label stays level with its field.
    EXPECT_LE(std::abs(vertical_centre(dialog.Label1) - vertical_centre(dialog.cx_user)), 1);
    EXPECT_LE(std::abs(vertical_centre(dialog.Label2) - vertical_centre(dialog.cx_pass)), 1);
    // The emblem grows, but its left edge stays where it was designed.
    EXPECT_EQ(dialog.Image1->x(), -75);
    EXPECT_EQ(dialog.Image1->y(), 0);
    EXPECT_EQ(dialog.Image1->size(), scaled(QRect(-75, 0, 150, 150)).size());
  }
}
