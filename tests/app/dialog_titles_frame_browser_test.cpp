// Every dialog of the program on a display with a window manager (openbox)
// at the resolutions agents use: the title bar the window manager draws
// shows the dialog's whole title. Openbox cuts a title wider than the room
// its label leaves in the bar ("Hasło administratora" as "Has…aro"); only
// a window manager draws that bar, which is why the every-dialog test can
// only count what a title needs, and this one looks at the bar itself.
//
// The dialogs are shown by this test program run again on the display
// (X11, not offscreen), in the program's look and placement; the display
// reports the resolution of the case, so that openbox's title font grows
// with it as a desktop's does, and Qt takes the case's resolution as the
// README's larger-font mode (fonts only) or Qt's own scaling.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <cmath>
#include <iostream>
#include <optional>

#include "app/dialog_title_width.h"
#include "app/font_standardisation.h"
#include "support/child_test_run.h"
#include "support/event_loop_wait.h"
#include "support/program_look.h"
#include "support/program_windows.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"

namespace {

using namespace test_support::windows;
using test_support::VirtualDisplay;

// Tells the run on the display the case it draws: "<name>@<dpi>".
constexpr char kCaseVariable[] = "VELMARO_TITLE_CASE";

// Openbox as installed (its default theme and title layout: icon, title,
// iconify, maximise, close) with its default title font, "sans" 8 points
// bold, named by the face that "sans" stands for here, so that the test
// measures titles in the font openbox draws them in.
constexpr char kTitleFace[] = "DejaVu Sans";
constexpr double kTitlePoints = 8.0;
constexpr char kOpenboxConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    <keepBorder>yes</keepBorder>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>8</size><weight>bold</weight><slant>normal</slant></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>8</size><weight>bold</weight><slant>normal</slant></font>
  </theme>
</openbox_config>
)";
// Openbox draws a title 2 pixels in from each end of its label, and the
// default theme's active title casts a shadow 1 pixel to the right.
constexpr int kLabelEdges = 2 + 2 + 1;

struct ScreenCase {
  const char* name;
  int width;
  int height;
  int dpi;
  bool qt_scaling;  // Qt's own scaling, or only the fonts (the larger-font mode)
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class DialogTitlesUnderWindowManager : public ::testing::TestWithParam<ScreenCase> {};

// The width of `title` in openbox's title font at `dpi`, in the display's
// pixels: measured large and scaled down, as the text renderer lays out
// glyphs unhinted.
double title_text_width(const QString& title, int dpi) {
  QFont font(QString::fromLatin1(kTitleFace));
  font.setBold(true);
  font.setPixelSize(1000);
  const QFontMetricsF metrics(font);
  return metrics.horizontalAdvance(title) * (kTitlePoints * dpi / 72.0) / 1000.0;
}

// What the screen shows now, kept when a look is wanted (VELMARO_TEST_SHOTS).
void keep_screen(const QString& name) {
  const QString folder = qEnvironmentVariable("VELMARO_TEST_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QGuiApplication::primaryScreen()->grabWindow(0).save(folder + u'/' + name + QStringLiteral(".png"));
}

}  // namespace

TEST_P(DialogTitlesUnderWindowManager, EveryTitleShowsWhole) {
  const ScreenCase& c = GetParam();
  VirtualDisplay display(c.width, c.height, c.dpi);
  ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
  test_support::TempFolder dir;
  QFile config(dir.file("rc.xml"));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write(kOpenboxConfig);
  config.close();
  ASSERT_TRUE(display.start_window_manager(config.fileName())) << display.error().toStdString();

  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment environment = test_support::child_test_environment();
  environment.insert(QStringLiteral("DISPLAY"), display.name());
  environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(c.dpi));
  environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"),
                     c.qt_scaling ? QStringLiteral("1") : QStringLiteral("0"));
  environment.insert(QString::fromLatin1(kCaseVariable),
                     QStringLiteral("%1@%2").arg(QString::fromLatin1(c.name)).arg(c.dpi));
  run.setProcessEnvironment(environment);
  run.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DialogTitlesOnDisplay.EveryDialogShowsItsWholeTitle"),
             QStringLiteral("-platform"), QStringLiteral("xcb")});
  ASSERT_TRUE(run.waitForStarted());
  run.waitForFinished(-1);
  const QString output = QString::fromUtf8(run.readAll());
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
  // Every dialog was measured (not skipped), and the figures are shown.
  const QStringList figures = output.split(u'\n').filter(QStringLiteral("title bar:"));
  EXPECT_EQ(figures.size(), static_cast<qsizetype>(every_window_of_the_program().size()) - 1) << output.toStdString();
  for (const QString& line : figures) std::cout << line.toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogTitlesUnderWindowManager,
                         ::testing::Values(ScreenCase{"s1366x768_96dpi", 1366, 768, 96, false},
                                           ScreenCase{"s1366x768_120dpi_fonts", 1366, 768, 120, false},
                                           ScreenCase{"s1366x768_144dpi_fonts", 1366, 768, 144, false},
                                           ScreenCase{"s1366x768_144dpi_scaled", 1366, 768, 144, true}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// In the run on the display: every dialog, one at a time, once openbox has
// framed it.
TEST(DialogTitlesOnDisplay, EveryDialogShowsItsWholeTitle) {
  const QString described = qEnvironmentVariable(kCaseVariable);
  if (described.isEmpty()) GTEST_SKIP() << "run on a display of its own by DialogTitlesUnderWindowManager";
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  const QString case_name = described.section(u'@', 0, 0);
  const int display_dpi = described.section(u'@', 1).toInt();
  const QString display = qEnvironmentVariable("DISPLAY");
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const int saved_adjustment = font_height_adjustment();
  set_font_height_adjustment(3);  // as the main window sets it

  for (const Row& row : every_window_of_the_program()) {
    if (row.placement == Placement::LeftToWindowManager) continue;  // the main window, maximised
    SCOPED_TRACE(std::string(row.dialog) + " at " + case_name.toStdString());
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Velmaro"));
    owner.setGeometry(40, 60, 900, 600);
    owner.show();
    Opened opened = row.open(&owner);
    QWidget& window = *opened.window;
    window.show();
    // Framed: openbox has told the frame's extents and laid out its title
    // bar for the dialog's width as it is shown, and the layout holds.
    const double dpr = window.devicePixelRatioF();
    const int shown_width = qRound(window.width() * dpr);
    std::optional<test_support::FramedTitle> bar;
    std::optional<test_support::FramedTitle> last;
    const bool framed = test_support::wait_until(
        [&] {
          last = bar;
          bar = test_support::framed_title(display, window.winId());
          // Qt's own scaling may round the width on the display either way.
          return bar && bar == last && qAbs(bar->client.width() - shown_width) <= 1;
        },
        20000);
    ASSERT_TRUE(framed) << "never framed: label " << (bar ? bar->label.width() : -1) << " px, window "
                        << (bar ? bar->client.width() : -1) << " px wide on the display, " << shown_width
                        << " px shown";
    const QRect label = bar->label;
    const QString title = window.windowTitle();
    const double text = title_text_width(title, display_dpi);
    const int dialog_width = bar->client.width();
    std::cout << row.dialog << " title bar: \"" << title.toStdString() << "\" " << std::lround(std::ceil(text))
              << " px in openbox's font, label " << label.width() << " px, dialog " << dialog_width
              << " px, counted need " << qRound(title_width_needed(&window) * dpr) << " px" << std::endl;
    keep_screen(QStringLiteral("%1_%2").arg(case_name, QString::fromLatin1(row.dialog)));
    EXPECT_GE(label.width(), std::ceil(text) + kLabelEdges)
        << "\"" << title.toStdString() << "\" is cut: " << text << " px of text in a " << label.width()
        << " px label on a " << dialog_width << " px dialog";
    window.hide();
  }
  set_font_height_adjustment(saved_adjustment);
}
