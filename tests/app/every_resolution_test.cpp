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

#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/main_form.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_record.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/quote_grid_model.h"
#include "support/event_loop_wait.h"
#include "support/program_look.h"
#include "support/quote_grid_reading.h"
#include "support/store_keys_fixture.h"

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

// ---------------------------------------------------------------- long values and insurer names

namespace {

// A screen of the README's two larger-font modes: the desktop's resolution
// for the fonts only, or Qt's own scaling of the whole window by dpi / 96.
struct ScaledScreen {
  const char* name;
  int width, height, dpi;
  bool qt_scaling;
};

// How the screen is described to the test program in this run, to check it got it.
constexpr char kScaledScreenVariable[] = "VELMARO_TEST_SCALED_SCREEN";

// The offscreen platform's description: with Qt's scaling the screen's base
// resolution stays 96, so Qt grows everything by dpi / 96.
QByteArray scaled_screen_description(const ScaledScreen& s) {
  return QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,)"
                        R"( "screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                        R"( "logicalDpi": %3, "logicalBaseDpi": %4}]})")
      .arg(s.width)
      .arg(s.height)
      .arg(s.dpi)
      .arg(s.qt_scaling ? 96 : s.dpi)
      .toUtf8();
}

const char* const kLongValueTests[] = {
    "QuoteGridOnTheScreen.TheScreenIsTheOneDescribed",
    "QuoteGridOnTheScreen.AWholeVinAndEveryCaptionShowOnTheMaximisedWindow",
    "InsurerGridText.EveryCatalogueNameFitsItsBadge",
};

// A VIN as the demo certificate has it, a real-looking one, and ones of the
// widest characters a VIN may hold.
const char* const kScreenVins[] = {"TMBDEMO0000000001", "TMBJJ7NE8L0123456", "WWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMM"};

}  // namespace

TEST(EveryResolution, LongValuesAndInsurerNamesShowWholeInBothLargerFontModes) {
  const ScaledScreen screens[] = {{"1366x768 at 96 dpi", 1366, 768, 96, false},
                                  {"1366x768 at 120 dpi", 1366, 768, 120, false},
                                  {"1366x768 at 144 dpi, fonts", 1366, 768, 144, false},
                                  {"1366x768 at 144 dpi, Qt's scaling", 1366, 768, 144, true},
                                  {"1600x900 at 144 dpi, Qt's scaling", 1600, 900, 144, true}};
  QStringList filter;
  for (const char* test : kLongValueTests) filter << QString::fromLatin1(test);
  for (const ScaledScreen& screen : screens) {
    test_support::TempFolder dir;
    QFile config(dir.file("screen.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(scaled_screen_description(screen));
    config.close();

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = test_support::child_test_environment();
    environment.insert(QString::fromLatin1(kScaledScreenVariable),
                       QStringLiteral("%1x%2@%3%4")
                           .arg(screen.width)
                           .arg(screen.height)
                           .arg(screen.dpi)
                           .arg(screen.qt_scaling ? QStringLiteral(" scaled") : QString()));
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"),
                       screen.qt_scaling ? QStringLiteral("1") : QStringLiteral("0"));
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + filter.join(u':'), QStringLiteral("-platform"),
               QStringLiteral("offscreen:configfile=") + config.fileName()});
    ASSERT_TRUE(run.waitForStarted()) << screen.name;
    run.waitForFinished(-1);
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << screen.name;
    EXPECT_EQ(run.exitCode(), 0) << screen.name << "\n" << output.toStdString();
    for (const char* test : kLongValueTests)
      EXPECT_TRUE(output.contains(QByteArray("[       OK ] ") + test))
          << screen.name << ": " << test << " did not pass\n"
          << output.toStdString();
  }
}

// In a run on a described screen: the screen the tests see has the
// described size, resolution and scaling.
TEST(QuoteGridOnTheScreen, TheScreenIsTheOneDescribed) {
  const QString described = qEnvironmentVariable(kScaledScreenVariable);
  if (described.isEmpty()) GTEST_SKIP() << "run on the desktop's own screen";
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const bool scaled = described.endsWith(QStringLiteral(" scaled"));
  const double ratio = screen->devicePixelRatio();
  const int dpi = qRound(screen->logicalDotsPerInchY() * (scaled ? ratio : 1.0));
  const QSize pixels = screen->geometry().size() * ratio;
  EXPECT_EQ(ratio, scaled ? dpi / 96.0 : 1.0);
  EXPECT_NEAR(pixels.width(), described.section(u'x', 0, 0).toInt(), 1) << described.toStdString();
  EXPECT_NEAR(pixels.height(), described.section(u'x', 1).section(u'@', 0, 0).toInt(), 1) << described.toStdString();
  EXPECT_EQ(dpi, described.section(u'@', 1).section(u' ', 0, 0).toInt()) << described.toStdString();
}

// On the maximised main window, in the program's skin and the desktop's
// font: a 17-character VIN shows whole in its cell, and its editor shows its
// first character; every caption shows whole (wrapped where it must); a
// value still cut shows whole as its tooltip.
TEST(QuoteGridOnTheScreen, AWholeVinAndEveryCaptionShowOnTheMaximisedWindow) {
  if (qEnvironmentVariableIsEmpty(kScaledScreenVariable))
    GTEST_SKIP() << "runs on the screens of EveryResolution.LongValuesAndInsurerNamesShowWholeInBothLargerFontModes";
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  test_support::TempFolder dir;
  platform::set_program_dir(dir.path());
  auto window = std::make_unique<TMainForm>(
      std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"), [](const QString&) {}));
  window->show_warning = [](const QString&) {};
  window->showMaximized();
  ASSERT_TRUE(test_support::wait_until([&] { return window->width_split_page_width() > 0; }, 5000));
  QApplication::processEvents();
  QuoteGrid* grid = window->quote_grid();
  memtable::MemTable& tt = window->quote_record();
  const int vin = quote::quote_grid_row_of_column(u"vin");
  for (const char* typed : kScreenVins) {
    SCOPED_TRACE(typed);
    tt.set_value(quote::kQuoteRow, u"vin", QString::fromLatin1(typed));
    const ::testing::AssertionResult cell = test_support::value_shows_whole(*grid, vin);
    EXPECT_TRUE(cell);
    const ::testing::AssertionResult editor = test_support::editor_shows_whole(*grid, vin);
    EXPECT_TRUE(editor);
    std::printf("%s: cell %s; editor %s\n", qPrintable(qEnvironmentVariable(kScaledScreenVariable)), cell.message(),
                editor.message());
  }
  EXPECT_TRUE(test_support::captions_show_whole(*grid));

  const QString long_name = QStringLiteral(
      "Przedsiębiorstwo Handlowo-Usługowe Transport Międzynarodowy i Spedycja Kowalski i Wspólnicy Spółka Jawna");
  tt.set_value(quote::kQuoteRow, u"nazwisko", long_name);
  grid->focus_row(quote::quote_grid_row_of_column(u"imie"));
  EXPECT_EQ(
      test_support::tooltip_over(*grid, quote::quote_grid_row_of_column(u"nazwisko"), QuoteGridModel::kValueColumn)
          .toStdString(),
      long_name.toStdString());
  window->close_program();
}
