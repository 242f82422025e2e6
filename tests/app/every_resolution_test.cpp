// The tests whose outcome depends on the screen's resolution (fonts by the
// program's rule, windows fitting the work area, sizes in points), run again
// each in a test program of its own on a screen of every resolution the
// program must fit: 96, 120 and 144 dots per inch, and a small screen at 144.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include "support/child_test_run.h"
#include "support/temp_folder.h"

namespace {

struct Screen {
  int width, height, dpi;
};

// The tests that read the screen's resolution or size.
const char* const kResolutionTests =
    "StandardizeFormFont.*:RescaleDialog.*:EveryDialog.*:SaveNameDialog.*:LoginDialog.*:"
    "InsurerGridText.*:MainWindow.EveryCaptionOfTheQuoteGridIsShownWholeOnTheMaximisedWindow:MainWindow.TileCaptionsAreShownWhole:"
    "QuoteGridPopups.*:MaskedFields.*:EverySkin/SkinMarks.EveryButtonIconOfTheProgramsWindowsStandsOut/*:"
    "EverySkin/SkinMarks.EveryWayOnOfTheMainWindowStandsOut/*:Toast.*:MessageBoxes.*:"
    "EveryResolution.TheScreenIsTheOneDescribed";

// How the screen is described to the test program, to check it got it.
constexpr char kScreenVariable[] = "VELMARO_TEST_SCREEN";

QString screen_text(int width, int height, int dpi) { return QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(dpi); }

// The offscreen platform's description of one screen. Its logical resolution
// is also its base one, so Qt draws at that resolution without scaling.
QByteArray screen_description(const Screen& s) {
  return QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,)"
                        R"( "screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                        R"( "logicalDpi": %3, "logicalBaseDpi": %3}]})")
      .arg(s.width)
      .arg(s.height)
      .arg(s.dpi)
      .toUtf8();
}

}  // namespace

TEST(EveryResolution, DialogFontsAndWindowSizesHoldOnEveryScreen) {
  const Screen screens[] = {{1600, 900, 96}, {1366, 768, 120}, {1600, 900, 144}, {1366, 768, 144}};
  for (const Screen& screen : screens) {
    const std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                             std::to_string(screen.dpi) + " dpi";
    test_support::TempFolder dir;
    QFile config(dir.file("screen.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(screen_description(screen));
    config.close();

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = test_support::child_test_environment();
    environment.insert(QString::fromLatin1(kScreenVariable), screen_text(screen.width, screen.height, screen.dpi));
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + QString::fromLatin1(kResolutionTests), QStringLiteral("-platform"),
               QStringLiteral("offscreen:configfile=") + config.fileName()});
    ASSERT_TRUE(run.waitForStarted()) << name;
    run.waitForFinished(-1);
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << name;
    EXPECT_EQ(run.exitCode(), 0) << name << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains("EveryResolution.TheScreenIsTheOneDescribed")) << name;
  }
}

// In a run on a described screen: that screen is the one the tests see.
TEST(EveryResolution, TheScreenIsTheOneDescribed) {
  const QString described = qEnvironmentVariable(kScreenVariable);
  if (described.isEmpty()) GTEST_SKIP() << "run on the desktop's own screen";
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen_text(screen->geometry().width(), screen->geometry().height(), qRound(screen->logicalDotsPerInchY())),
            described);
}
