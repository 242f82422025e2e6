// Every dialog and window of the program, created as its opener creates it,
// in the program's skins: standardised to the desktop's font (or left in its
// designed font), its designed size grown by the factor from its designed
// font to the new one, and placed as its position mode says.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "app/dialog_title_width.h"
#include "app/font_standardisation.h"
#include "app/save_name_dialog.h"
#include "platform/ui/dialog_font.h"
#include "support/desktop_font.h"
#include "support/event_loop_wait.h"
#include "support/program_look.h"
#include "support/program_windows.h"
#include "users/admin_rights.h"
#include "users/user_texts.h"

namespace {

using namespace test_support::windows;

// Every label, button, field and group of `window` is in the face and
// height given, but for the controls with a font of their own by design and
// what they hold.
void expect_controls_in(const QWidget& window, const QString& face, int pixels, const std::vector<QString>& own_fonts);

int pixel_height(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

void expect_controls_in(const QWidget& window, const QString& face, int pixels, const std::vector<QString>& own_fonts) {
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    const bool shows_text = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                            qobject_cast<const QLineEdit*>(w) || qobject_cast<const QGroupBox*>(w);
    if (!shows_text || w->isWindow()) continue;
    bool by_design = false;
    for (const QWidget* p = w; p && p != &window; p = p->parentWidget())
      by_design = by_design || std::find(own_fonts.begin(), own_fonts.end(), p->objectName()) != own_fonts.end();
    if (by_design) continue;
    const std::string name = std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
    EXPECT_EQ(w->font().family(), face) << name;
    EXPECT_EQ(pixel_height(w->font()), pixels) << name;
  }
}

// Where Qt puts a dialog it centres: the middle of `over`, kept on the screen.
QPoint centred_top_left(const QRect& over, const QSize& frame, const QRect& area) {
  const QPoint centred = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
  return clamped_position(centred, frame, area);
}


struct Desktop {
  const char* face;  // empty: the desktop's own font, as the platform reports it
  int height;        // negative pixels
};
}  // namespace

TEST(EveryDialog, TakesTheDesktopFontGrowsFromItsDesignedFontFitsTheScreenAndIsPlacedByItsMode) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const SystemDialogFont platform_font = ReadSystemDialogFont();
  const Desktop desktops[] = {{"DejaVu Serif", -12}, {"DejaVu Sans", -20}, {"", 0}};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  const QFont designed = platform::designed_window_font();
  const int saved_adjustment = font_height_adjustment();
  EXPECT_EQ(every_window_of_the_program().size(), 15u);

  for (const Desktop& desktop : desktops) {
    const bool own_font = *desktop.face == 0;
    std::optional<test_support::DesktopFont> fixed;
    if (!own_font) fixed.emplace(QString::fromLatin1(desktop.face), desktop.height);
    const QString desktop_face = own_font ? platform_font.face : QString::fromLatin1(desktop.face);
    const int desktop_pixels = -(own_font ? platform_font.height : desktop.height);
    const int adjustment = 3;  // as the main window sets it
    set_font_height_adjustment(adjustment);
    for (const Row& row : every_window_of_the_program()) {
      SCOPED_TRACE(std::string(row.dialog) + " on a desktop font of " + desktop_face.toStdString() + " " +
                   std::to_string(desktop_pixels) + " px, " + std::to_string(area.width()) + "x" +
                   std::to_string(area.height()) + " at " + std::to_string(qRound(dpi)) + " dpi");
      QWidget owner;
      owner.setGeometry(area.x() + 40, area.y() + 30, 640, 460);
      owner.show();
      // Under a window manager the owner is framed a moment after it shows.
      test_support::wait_until([&] { return owner.frameGeometry() != owner.geometry(); }, 5000);

      Opened opened = row.open(&owner);
      QWidget& window = *opened.window;
      // What a desktop's title bar and borders will take, known before showing.
      const QMargins frame = expected_frame_margins(&window);

      // Font: the desktop's face at its height less the adjustment, down to
      // the controls; or the designed font as it was; or the application's.
      const QFont application = QApplication::font(&window);
      const QString face = row.font == Font::Standardised ? desktop_face
                           : row.font == Font::Designed   ? designed.family()
                                                          : application.family();
      const int pixels = row.font == Font::Standardised ? desktop_pixels + adjustment
                         : row.font == Font::Designed   ? designed.pixelSize()
                                                        : pixel_height(application);
      EXPECT_EQ(window.font().family(), face);
      EXPECT_EQ(pixel_height(window.font()), pixels);
      const QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(row.control));
      ASSERT_NE(control, nullptr) << row.control;
      EXPECT_EQ(control->font().family(), face);
      EXPECT_EQ(pixel_height(control->font()), pixels);
      expect_controls_in(window, face, pixels, row.own_fonts);
      // The scan dialog's hint: 2 points smaller, at this screen's resolution.
      if (const QWidget* hint = window.findChild<QWidget*>(QStringLiteral("cxLabel2"))) {
        EXPECT_EQ(pixel_height(hint->font()), pixels - qRound(2 * dpi / 72.0));
      }

      // Size: the designed size grown by the new height over the designed
      // one, as far as the work area allows with the frame around it.
      const QSize room = client_room(area, frame);
      if (row.designed_size.isValid()) {
        const double factor = static_cast<double>(pixels) / designed.pixelSize();
        const QSize grown = QSize(qRound(row.designed_size.width() * factor), qRound(row.designed_size.height() * factor))
                                .boundedTo(room);
        EXPECT_GE(window.width(), grown.width() - 1);
        EXPECT_GE(window.height(), grown.height() - 1);
        EXPECT_LE(window.width(), std::max(grown.width(), window.minimumWidth()));
      }

      // Placement: the standardisation gave no position of its own; Qt
      // centres a dialog when it is shown.
      EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
      if (row.placement == Placement::LeftToWindowManager) {
        window.showMaximized();
      } else {
        window.show();
      }
      QApplication::processEvents();
      test_support::wait_until([&] { return window.frameGeometry() != window.geometry(); }, 5000);

      // It fits the work area, frame included: the frame it has here, and
      // the one a desktop's window manager gives it.
      EXPECT_TRUE(area.contains(window.frameGeometry()))
          << "frame " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
          << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on " << area.width() << "x"
          << area.height();
      if (row.placement != Placement::LeftToWindowManager) {  // a maximised window takes the area
        EXPECT_LE(window.width(), room.width());
        EXPECT_LE(window.height(), room.height());
      }

      // Centred with the frame it was expected to get (a window manager
      // frames it only once it is on the screen), kept on the work area.
      if (row.placement != Placement::LeftToWindowManager) {
        const QRect over = row.placement == Placement::CentredOnOwner ? owner.geometry() : area;
        const QPoint expected =
            centred_top_left(over, window.size().grownBy(frame), area) + QPoint(frame.left(), frame.top());
        const QPoint offset = window.geometry().topLeft() - expected;
        EXPECT_LE(offset.manhattanLength(), 2) << "client at " << window.geometry().x() << "," << window.geometry().y()
                                               << " instead of " << expected.x() << "," << expected.y();
      }
      window.hide();
    }
  }
  set_font_height_adjustment(saved_adjustment);
}

// The narrowest screen the program is used on.
constexpr int kSmallestScreenWidth = 1366;

// Every window's title shows whole in a window manager's title bar: the
// window is as wide as the title needs in the desktop's font made bold, with
// the bar's buttons, at this screen's resolution, and keeps that width when
// its layout is worked out again (the width is its minimum, not only its
// size).
TEST(EveryDialog, IsAsWideAsItsTitleNeedsInTheTitleBar) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const Desktop desktops[] = {{"DejaVu Serif", -12}, {"DejaVu Sans", -20}, {"", 0}};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  const int saved_adjustment = font_height_adjustment();
  for (const Desktop& desktop : desktops) {
    std::optional<test_support::DesktopFont> fixed;
    if (*desktop.face != 0) fixed.emplace(QString::fromLatin1(desktop.face), desktop.height);
    set_font_height_adjustment(3);  // as the main window sets it
    const SystemDialogFont font = desktop_font();
    QFont title_font(font.face);
    title_font.setPixelSize(-font.height);
    title_font.setBold(true);
    for (const Row& row : every_window_of_the_program()) {
      SCOPED_TRACE(std::string(row.dialog) + " on a desktop font of " + font.face.toStdString() + " " +
                   std::to_string(-font.height) + " px, " + std::to_string(area.width()) + "x" +
                   std::to_string(area.height()) + " at " + std::to_string(qRound(dpi)) + " dpi");
      QWidget owner;
      owner.setGeometry(area.x() + 40, area.y() + 30, 640, 460);
      owner.show();
      Opened opened = row.open(&owner);
      QWidget& window = *opened.window;
      const QString title = window.windowTitle();
      EXPECT_FALSE(title.isEmpty());
      const bool fixed_size = window.minimumSize() == window.maximumSize();
      const int width_before = window.width();
      if (row.placement == Placement::LeftToWindowManager) {
        window.showMaximized();
      } else {
        window.show();
      }
      QApplication::processEvents();

      // At the least the caption in the desktop's font made bold and four
      // buttons as wide as its lines are high.
      const QFontMetrics metrics(title_font, &window);
      EXPECT_GE(title_width_needed(&window), metrics.horizontalAdvance(title) + 4 * metrics.lineSpacing());
      // A screen narrower than the agents' smallest may lack the room.
      const int room = client_room(area, expected_frame_margins(&window)).width();
      if (area.width() >= kSmallestScreenWidth) EXPECT_LE(title_width_needed(&window), room) << "fits the screen";
      const int needed = std::min(title_width_needed(&window), room);
      EXPECT_GE(window.width(), needed) << "\"" << title.toStdString() << "\" needs " << needed << " px";
      if (QLayout* layout = window.layout()) {
        layout->invalidate();
        layout->activate();
      }
      QApplication::processEvents();
      EXPECT_GE(window.width(), needed) << "after its layout was worked out again";
      if (row.placement != Placement::LeftToWindowManager)  // a dialog, not the maximised main window
        EXPECT_GE(window.minimumWidth(), needed) << "the width is the dialog's least";
      if (fixed_size && width_before < needed)
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed dialog widened stays fixed";
      window.hide();
    }
  }
  set_font_height_adjustment(saved_adjustment);
}

// A message box sizes itself to its text only as it shows: one of a few
// words under a long title still comes as wide as its title needs, centred
// over its owner at that size.
TEST(EveryDialog, AMessageBoxOfAFewWordsIsAsWideAsItsLongTitleNeeds) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget owner;
  owner.setGeometry(area.x() + 40, area.y() + 30, 640, 460);
  owner.show();
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(users::kRepeatPasswordCaption),
                  QString::fromUtf8(users::kWrongPasswordText), QMessageBox::Ok, &owner);
  box.show();
  QApplication::processEvents();
  const int needed = title_width_needed(&box);
  EXPECT_GE(box.width(), needed);
  const QMargins frame = expected_frame_margins(&box);
  const QPoint expected =
      clamped_position(owner.geometry().center() - QPoint(box.width() + frame.left() + frame.right(),
                                                           box.height() + frame.top() + frame.bottom()) /
                                                       2,
                       box.size().grownBy(frame), area) +
      QPoint(frame.left(), frame.top());
  EXPECT_LE((box.geometry().topLeft() - expected).manhattanLength(), 2)
      << "client at " << box.geometry().x() << "," << box.geometry().y() << " instead of " << expected.x() << ","
      << expected.y();
}

// The name of a quote to save is read whole: the field is wide enough for
// the suggested name.
TEST(SaveNameDialog, ShowsTheWholeSuggestedName) {
  QWidget owner;
  owner.show();
  const std::unique_ptr<QInputDialog> dialog = make_save_name_dialog(kLongSuggestedName, &owner);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Podaj nazwę"));
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Nazwa"));
  dialog->show();
  QApplication::processEvents();
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("nazwa_edit"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), kLongSuggestedName);
  // The text area: the field less its frame and the two pixels of margin
  // each side that a line edit keeps.
  const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
  EXPECT_GE(field->width() - 2 * frame - 4, field->fontMetrics().horizontalAdvance(kLongSuggestedName));
  EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
}
