// The built program as a whole process on a display with a window manager,
// as an agent's desktop has one, at the screen sizes and desktop font
// resolutions agents use. A quick update site offers a newer version right
// after sign-in; the update notice must come with its whole frame, title bar
// included, inside the work area, so the agent sees what it is and can move
// it. Without a window manager the frame is never drawn, which is why the
// every-dialog test cannot see this.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QThread>

#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/virtual_display_program.h"

namespace {

using test_support::VirtualDisplay;

const QString kPassword = QStringLiteral("admin");
const QByteArray kInstaller("#!/bin/sh\nexit 0\n");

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

class UpdateNoticeFrame : public ::testing::TestWithParam<ScreenCase> {};

// A change list as the site writes it: a few releases' worth of lines.
QByteArray change_list() {
  QByteArray html;
  for (int i = 1; i <= 12; ++i)
    html += "<p>Wersja 9.0." + QByteArray::number(i) + ": poprawki kalkulatora i listy pojazd\xf3w</p>\n";
  return html;
}

// Where the test's screens go when a look is wanted (VELMARO_TEST_SHOTS).
void keep_screen(const VirtualDisplay& display, const QString& name) {
  const QString folder = qEnvironmentVariable("VELMARO_TEST_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  display.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

}  // namespace

TEST_P(UpdateNoticeFrame, LiesInsideTheWorkArea) {
  const ScreenCase& c = GetParam();
  VirtualDisplay display(c.width, c.height);
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  ASSERT_TRUE(display.start_window_manager()) << display.error().toStdString();

  test_support::FakeUpdateSite site;
  test_support::Ed25519TestKey key;
  site.offer("9.0.0.0");
  site.change_list(change_list());
  site.installer(kInstaller, key.sign_release(kInstaller, QStringLiteral("9.0.0.0")));

  test_support::TempFolder dir;
  const QString program_path = test_support::prepare_program_folder_with_update_site(
      dir, QStringLiteral(VELMARO_PROGRAM_PATH), kPassword, site.host(), key.public_key_base64());
  ASSERT_FALSE(program_path.isEmpty());
  test_support::ProgramOnDisplay program;
  ASSERT_TRUE(program.start(display, dir.path(), program_path,
                            {{"QT_FONT_DPI", QString::number(c.dpi)},
                             {"QT_ENABLE_HIGHDPI_SCALING", c.qt_scaling ? QStringLiteral("1") : QStringLiteral("0")}}));
  ASSERT_TRUE(program.sign_in(display, kPassword)) << program.output().toStdString();

  // The notice comes on its own; it counts once the window manager has
  // framed it (the frame extents are then known) and the frame has settled.
  std::vector<unsigned long> notice;
  ASSERT_TRUE(test_support::wait_until(
      [&] { return !(notice = display.windows(QStringLiteral("^Aktualizacja$"))).empty(); }, 60000))
      << program.output().toStdString();
  QRect frame;
  QRect settled;
  test_support::wait_until(
      [&] {
        settled = frame;
        QThread::msleep(150);
        frame = display.frame_geometry(notice.front());
        return !frame.isEmpty() && frame == settled &&
               frame != QRect(QPoint(0, 0), display.window_size(notice.front()));
      },
      10000);
  keep_screen(display, QStringLiteral("update_notice_%1").arg(QString::fromLatin1(c.name)));

  const QRect area = display.work_area();
  ASSERT_FALSE(frame.isEmpty());
  EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                    << frame.height() << " outside the work area " << area.width() << 'x'
                                    << area.height();
}

INSTANTIATE_TEST_SUITE_P(Screens, UpdateNoticeFrame,
                         ::testing::Values(ScreenCase{"s1366x768_96dpi", 1366, 768, 96, false},
                                           ScreenCase{"s1366x768_144dpi_fonts", 1366, 768, 144, false},
                                           ScreenCase{"s1366x768_144dpi_scaled", 1366, 768, 144, true},
                                           ScreenCase{"s1600x900_120dpi_fonts", 1600, 900, 120, false},
                                           ScreenCase{"s1600x900_144dpi_fonts", 1600, 900, 144, false},
                                           ScreenCase{"s1600x900_144dpi_scaled", 1600, 900, 144, true}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });
