// The program's notice as the main window shows it, in the program's skin:
// it grows with the desktop's font as the window does (its box designed at
// 250 x 80 with 11-pixel text), and while it shows it covers no button or
// field of the page behind it, also when the agent turns to another page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/toast.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "support/desktop_font.h"
#include "support/event_loop_wait.h"
#include "support/program_look.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

const QString kSaved = QStringLiteral("Dane zostały zapisane.");

struct Window {
  test_support::TempFolder dir;
  std::unique_ptr<TMainForm> form;

  Window() {
    platform::set_program_dir(dir.path());
    form = std::make_unique<TMainForm>(
        std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"), [](const QString&) {}));
    form->show_warning = [](const QString&) {};
  }
  ~Window() { form->close_program(); }
};

int pixel_height(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

// Where `widget` is in `window`.
QRect in_window(const QWidget& widget, const QWidget& window) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The buttons and fields of `window` the agent may press now: shown and
// enabled, the notice's own parts aside.
std::vector<const QWidget*> pressable(const QWidget& window, const QWidget& toast) {
  std::vector<const QWidget*> out;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
    if (!control || !w->isVisible() || !w->isEnabled() || w->window() != &window) continue;
    if (w == &toast || toast.isAncestorOf(w)) continue;
    out.push_back(w);
  }
  return out;
}

// Shows the notice and waits until it has slid into its place.
void show_notice(Toast& toast) {
  toast.show_message(QString(), kSaved);
  test_support::wait_until([&] { return toast.geometry() == toast.resting_geometry(); }, 5000);
}

void expect_clear_of_controls(const TMainForm& window, const Toast& toast) {
  ASSERT_TRUE(toast.isVisible());
  EXPECT_EQ(toast.geometry(), toast.resting_geometry());
  const QRect notice = toast.geometry();
  EXPECT_TRUE(window.rect().contains(notice)) << "the notice leaves the window";
  int controls = 0;
  for (const QWidget* control : pressable(window, toast)) {
    ++controls;
    const QRect r = in_window(*control, window);
    EXPECT_FALSE(notice.intersects(r))
        << "the notice at " << notice.x() << "," << notice.y() << " " << notice.width() << "x" << notice.height()
        << " covers " << control->metaObject()->className() << " \"" << control->objectName().toStdString() << "\" \""
        << control->property("text").toString().toStdString() << "\" at " << r.x() << "," << r.y() << " "
        << r.width() << "x" << r.height();
  }
  EXPECT_GT(controls, 0);
}

struct Desktop {
  const char* face;  // empty: the desktop's own font, as the platform reports it
  int height;        // negative pixels
};

}  // namespace

// The box, the text and the caption at the window's factor: the desktop's
// height (3 pixels taller) over the 11 pixels the windows are designed in.
TEST(Toast, GrowsWithTheDesktopFontAsTheWindowDoes) {
  test_support::ProgramLook look;
  const SystemDialogFont platform_font = ReadSystemDialogFont();
  const Desktop desktops[] = {{"DejaVu Serif", -12}, {"DejaVu Sans", -20}, {"", 0}};
  for (const Desktop& desktop : desktops) {
    const bool own_font = *desktop.face == 0;
    std::optional<test_support::DesktopFont> fixed;
    if (!own_font) fixed.emplace(QString::fromLatin1(desktop.face), desktop.height);
    const int window_pixels = -(own_font ? platform_font.height : desktop.height) + 3;
    const double factor = window_pixels / 11.0;
    SCOPED_TRACE("a desktop font of " + std::to_string(window_pixels - 3) + " px, factor " + std::to_string(factor));

    Window window;
    Toast& toast = *window.form->toast();
    toast.show_message(QStringLiteral("Velmaro"), kSaved);
    EXPECT_NEAR(toast.width(), Toast::kWidth * factor, 1.0);
    EXPECT_NEAR(toast.height(), Toast::kHeight * factor, 1.0);
    const auto* text = toast.findChild<QLabel*>(QStringLiteral("toast_text"));
    const auto* caption = toast.findChild<QLabel*>(QStringLiteral("toast_caption"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(pixel_height(text->font()), 11 * factor, 0.5 + 1e-9);
    EXPECT_NEAR(pixel_height(caption->font()), 13 * factor, 0.5 + 1e-9);
    EXPECT_TRUE(caption->font().bold());
    // The text is read whole in its box.
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(kSaved));
  }
}

// On the maximised window: the saved quotes shown (their search field and
// buttons sit along the bottom, where the notice used to come), then each
// page in turn, and a page turned to while the notice is up.
TEST(Toast, CoversNoButtonOrFieldOfThePageBehindIt) {
  test_support::ProgramLook look;
  Window window;
  TMainForm& form = *window.form;
  form.showMaximized();
  test_support::wait_until([&] { return form.width_split_page_width() > 0; }, 5000);
  QApplication::processEvents();
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("pg1"));
  ASSERT_NE(pages, nullptr);
  Toast& toast = *form.toast();

  const char* const order[] = {"tab_save", "tab_www", "tab_opc"};
  for (const char* page : order) {
    SCOPED_TRACE(std::string(page) + " shown");
    pages->setCurrentWidget(form.findChild<QWidget*>(QString::fromLatin1(page)));
    QApplication::processEvents();
    show_notice(toast);
    expect_clear_of_controls(form, toast);
  }

  // Saved on the quote page, then the agent turns to the saved quotes.
  pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("tab_www")));
  QApplication::processEvents();
  show_notice(toast);
  pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("tab_save")));
  QApplication::processEvents();
  SCOPED_TRACE("turned to the saved quotes while the notice was up");
  expect_clear_of_controls(form, toast);
}
