// The built program as a whole process on a display with a window manager,
// as an agent's desktop has one: the update's failure warning comes centred
// over the main window, its frame (title bar included, as the window manager
// draws it) counted, at the screen sizes and desktop font resolutions agents
// use. A quick update site offers a newer version right after sign-in, the
// agent takes it, and the installer cannot be fetched (no key to check it
// with), so the warning follows the notice. Only a window manager draws the
// title bar that a dialog's centring must count.
#include <gtest/gtest.h>
#include <QDir>
#include <QThread>
#include <algorithm>

#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/virtual_display_program.h"

namespace {

using test_support::VirtualDisplay;

const QString kPassword = QStringLiteral("admin");

struct ScreenCase {
  const char* name;
  int width;
  int height;
  int dpi;
  // Qt's own scaling (the whole window grown by dpi / 96), or only the
  // fonts at the desktop's resolution, as the README's larger-font mode has it.
  bool qt_scaling;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class UpdateFailureWarning : public ::testing::TestWithParam<ScreenCase> {};

// Where the test's screens go when a look is wanted (VELMARO_TEST_SHOTS).
void keep_screen(const VirtualDisplay& display, const QString& name) {
  const QString folder = qEnvironmentVariable("VELMARO_TEST_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  display.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The frame of `window` once the window manager has framed it and it has
// stopped moving; empty when that never happens.
QRect settled_frame(const VirtualDisplay& display, unsigned long window) {
  QRect frame;
  QRect settled;
  test_support::wait_until(
      [&] {
        settled = frame;
        QThread::msleep(150);
        frame = display.frame_geometry(window);
        return !frame.isEmpty() && frame == settled && frame != display.client_geometry(window);
      },
      10000);
  return frame == settled ? frame : QRect();
}

QString rect_text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4 (centre %5,%6)")
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .arg(r.x() + r.width() / 2.0)
      .arg(r.y() + r.height() / 2.0);
}

}  // namespace

TEST_P(UpdateFailureWarning, IsCentredOverTheMainWindowWithItsFrame) {
  const ScreenCase& c = GetParam();
  VirtualDisplay display(c.width, c.height);
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  ASSERT_TRUE(display.start_window_manager()) << display.error().toStdString();

  test_support::FakeUpdateSite site;
  site.offer("9.0.0.0");
  site.change_list("<p>Wersja 9.0.0.0: poprawki kalkulatora</p>");

  test_support::TempFolder dir;
  const QString program_path = test_support::prepare_program_folder_with_update_site(
      dir, QStringLiteral(VELMARO_PROGRAM_PATH), kPassword, site.host(), QString());
  ASSERT_FALSE(program_path.isEmpty());
  test_support::ProgramOnDisplay program;
  ASSERT_TRUE(program.start(display, dir.path(), program_path,
                            {{"QT_FONT_DPI", QString::number(c.dpi)},
                             {"QT_ENABLE_HIGHDPI_SCALING", c.qt_scaling ? QStringLiteral("1") : QStringLiteral("0")}}));
  ASSERT_TRUE(program.sign_in(display, kPassword)) << program.output().toStdString();

  // The agent takes the offered version.
  std::vector<unsigned long> notice;
  ASSERT_TRUE(test_support::wait_until(
      [&] { return !(notice = display.windows(QStringLiteral("^Aktualizacja$"))).empty(); }, 60000))
      << program.output().toStdString();
  ASSERT_FALSE(settled_frame(display, notice.front()).isEmpty());
  ASSERT_TRUE(display.xdotool({"windowfocus", "--sync", QString::number(notice.front())}));
  ASSERT_TRUE(display.xdotool({"key", "Return"}));

  // The warning is the program's second window of its caption; the main
  // window, maximised, is the first.
  std::vector<unsigned long> windows;
  ASSERT_TRUE(test_support::wait_until(
      [&] { return (windows = display.windows(QStringLiteral("^Velmaro$"))).size() >= 2; }, 60000))
      << program.output().toStdString();
  const QRect warning = settled_frame(display, windows.back());
  ASSERT_FALSE(warning.isEmpty());
  const QRect main_client = display.client_geometry(windows.front());
  keep_screen(display, QStringLiteral("update_warning_%1").arg(QString::fromLatin1(c.name)));

  // Its frame's middle over the middle of the window, as far as the work
  // area lets it.
  const QRect area = display.work_area();
  EXPECT_TRUE(area.contains(warning)) << "frame " << rect_text(warning).toStdString() << " outside the work area";
  QPoint expected = main_client.center() - QPoint(warning.width() / 2, warning.height() / 2);
  expected.setX(std::clamp(expected.x(), area.left(), area.left() + area.width() - warning.width()));
  expected.setY(std::clamp(expected.y(), area.top(), area.top() + area.height() - warning.height()));
  EXPECT_LE((warning.topLeft() - expected).manhattanLength(), 3)
      << "the warning's frame " << rect_text(warning).toStdString() << " over the window's client area "
      << rect_text(main_client).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, UpdateFailureWarning,
                         ::testing::Values(ScreenCase{"s1366x768_96dpi", 1366, 768, 96, false},
                                           ScreenCase{"s1366x768_144dpi_fonts", 1366, 768, 144, false},
                                           ScreenCase{"s1366x768_144dpi_scaled", 1366, 768, 144, true},
                                           ScreenCase{"s1600x900_120dpi_fonts", 1600, 900, 120, false}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });
