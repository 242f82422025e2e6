// The program's message boxes (warnings, questions, notices) as their openers
// open them, in the program's skin and with its dialog placement: each comes
// centred over its owner window with its frame counted, in the dialog font
// every other dialog of the program takes (the desktop's face, 3 pixels
// taller), at several desktop fonts, and as wide as its title needs. Qt's
// message boxes size themselves to their text only as they are shown, so
// they are the dialogs a placement made before that would put off centre.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_title_width.h"
#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/quote_run_window.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "portal/run/run_checks.h"
#include "portal/tabs/download_handler.h"
#include "portal/tabs/download_rules.h"
#include "services/ui/qt_update_dialogs.h"
#include "services/update_settings.h"
#include "support/desktop_font.h"
#include "support/program_look.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"
#include "users/ui/qt_prompts.h"
#include "users/user_texts.h"

namespace {

// One message box of the program, opened over `owner` as its opener opens
// it: a blocking box returns once answered, a window-modal one at once.
struct BoxRow {
  const char* name;
  bool over_main_window;  // its owner is the main window, maximised
  std::function<void(QWidget& owner)> open;
};

std::vector<BoxRow> message_boxes() {
  return {
      {"the update's failure warning", true,
       [](QWidget& owner) {
         // As the update check shows it: through the main window's warning.
         auto& window = static_cast<TMainForm&>(owner);
         services::QtUpdateDialogs dialogs(&window, dialog_font_rule(),
                                           [&window](const QString& text) { window.show_warning(text); });
         dialogs.show_warning(services::update_failed_text(QStringLiteral("www.velmaro.example")));
       }},
      {"the users' delete question", false,
       [](QWidget& owner) {
         users::QtPrompts prompts(&owner);
         prompts.ask(users::delete_question(QStringLiteral("Jan Kowalski"), QStringLiteral("jkowalski")));
       }},
      {"the users' warning", false,
       [](QWidget& owner) {
         users::QtPrompts prompts(&owner);
         prompts.warning(QString::fromUtf8(users::kLastAdminDeleteText));
       }},
      {"the quote run's notice", false,
       [](QWidget& owner) {
         QuoteRunWindow run_window(nullptr, nullptr, &owner, {});
         run_window.show_information(QString::fromUtf8(portal::kTooManyInsurersText));
       }},
      {"the download's overwrite question", false,
       [](QWidget& owner) {
         portal::DownloadHandler downloads(nullptr, &owner);
         downloads.hooks().confirm(portal::overwrite_question(QStringLiteral("/home/agent/polisa.pdf")), [](bool) {});
       }},
  };
}

// The message box on the screen, if any.
QMessageBox* shown_message_box() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  return nullptr;
}

// What a message box showed while it was up.
struct SeenBox {
  QRect frame;
  QString face;
  int pixels = 0;
  std::vector<std::string> controls_off_font;  // its text and buttons not in the box's font
  QString title;
  int width = 0;
  int title_needs = 0;  // the width its title needs in a title bar
};

int pixel_height(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

SeenBox look_at(const QMessageBox& box) {
  SeenBox seen;
  seen.frame = box.frameGeometry();
  seen.face = box.font().family();
  seen.pixels = pixel_height(box.font());
  seen.title = box.windowTitle();
  seen.width = box.width();
  seen.title_needs = title_width_needed(&box);
  std::vector<const QWidget*> controls;
  for (const QLabel* label : box.findChildren<QLabel*>())
    if (!label->text().isEmpty()) controls.push_back(label);
  for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) controls.push_back(button);
  for (const QWidget* control : controls)
    if (control->font().family() != seen.face || pixel_height(control->font()) != seen.pixels)
      seen.controls_off_font.push_back(std::string(control->metaObject()->className()) + " \"" +
                                       control->property("text").toString().toStdString() + "\" in " +
                                       control->font().family().toStdString() + " " +
                                       std::to_string(pixel_height(control->font())) + " px");
  return seen;
}

// Opens the row's box, looks at it once it is up and answers it.
std::optional<SeenBox> open_and_look(const BoxRow& row, QWidget& owner) {
  std::optional<SeenBox> seen;
  QObject context;
  QTimer::singleShot(0, &context, [&] {
    QMessageBox* box = shown_message_box();
    if (!box) return;
    seen = look_at(*box);
    box->done(QMessageBox::No);
  });
  row.open(owner);
  // A window-modal box returned at once: it is looked at from here.
  if (!seen) QApplication::processEvents();
  return seen;
}

struct Desktop {
  const char* face;  // empty: the desktop's own font, as the platform reports it
  int height;        // negative pixels
};

}  // namespace

TEST(MessageBoxes, AreCentredOverTheirOwnerWithTheirFrameAndInTheDialogFont) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const SystemDialogFont platform_font = ReadSystemDialogFont();
  const Desktop desktops[] = {{"DejaVu Serif", -12}, {"DejaVu Sans", -20}, {"", 0}};
  for (const Desktop& desktop : desktops) {
    const bool own_font = *desktop.face == 0;
    std::optional<test_support::DesktopFont> fixed;
    if (!own_font) fixed.emplace(QString::fromLatin1(desktop.face), desktop.height);
    const int saved_adjustment = font_height_adjustment();
    set_font_height_adjustment(3);  // as the main window sets it
    const QString face = own_font ? platform_font.face : QString::fromLatin1(desktop.face);
    const int pixels = -(own_font ? platform_font.height : desktop.height) + 3;

    for (const BoxRow& row : message_boxes()) {
      SCOPED_TRACE(std::string(row.name) + " on a desktop font of " + face.toStdString() + " " +
                   std::to_string(pixels - 3) + " px, " + std::to_string(area.width()) + "x" +
                   std::to_string(area.height()) + " at " +
                   std::to_string(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY())) + " dpi");
      test_support::TempFolder dir;
      std::unique_ptr<QWidget> owner;
      if (row.over_main_window) {
        platform::set_program_dir(dir.path());
        auto window = std::make_unique<TMainForm>(
            std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"), [](const QString&) {}));
        window->showMaximized();
        owner = std::move(window);
      } else {
        owner = std::make_unique<QWidget>();
        owner->setGeometry(area.x() + 40, area.y() + 30, 640, 460);
        owner->show();
      }
      QApplication::processEvents();

      const std::optional<SeenBox> seen = open_and_look(row, *owner);
      ASSERT_TRUE(seen.has_value()) << "no message box came";
      EXPECT_EQ(seen->face.toStdString(), face.toStdString());
      EXPECT_EQ(seen->pixels, pixels);
      for (const std::string& control : seen->controls_off_font) ADD_FAILURE() << control;

      // The frame's middle over the middle of the owner, as far as the work
      // area lets it.
      const QPoint expected = clamped_position(
          owner->geometry().center() - QPoint(seen->frame.width() / 2, seen->frame.height() / 2), seen->frame.size(),
          area);
      EXPECT_LE((seen->frame.topLeft() - expected).manhattanLength(), 2)
          << "frame at " << seen->frame.x() << "," << seen->frame.y() << " " << seen->frame.width() << "x"
          << seen->frame.height() << ", centre " << seen->frame.center().x() << "," << seen->frame.center().y()
          << "; the owner's centre " << owner->geometry().center().x() << "," << owner->geometry().center().y();
      EXPECT_TRUE(area.contains(seen->frame));
      // Its title shows whole in the title bar, as every dialog's.
      EXPECT_GE(seen->width, seen->title_needs) << "\"" << seen->title.toStdString() << "\"";
      if (auto* window = qobject_cast<TMainForm*>(owner.get())) window->close_program();
    }
    set_font_height_adjustment(saved_adjustment);
  }
}
