// The update check's rules without the network: reading the version page,
// comparing majors, the installer's arguments and the download bar.
#include <gtest/gtest.h>

#include "services/update_version.h"

using namespace services;

namespace {
// One page case: the raw body, the offered text and link the parse should give, and the major read
// from that offered text; `name` becomes the test's suffix.
struct VersionPageCase {
  const char* name;
  QString body;
  QString offered;
  QString link;
  int major;
};

// Parameterised over VersionPageCase, so each page body runs and reports as its own named test.
class VersionPageParse : public ::testing::TestWithParam<VersionPageCase> {};
}  // namespace

// Checks parse_version_page and offered_major together: first the offered text and address the
// page gives, then the major read back from that offered text.
TEST_P(VersionPageParse, GivesTheOfferedVersionItsMajorAndTheAddress) {
  const VersionPageCase& c = GetParam();
  const VersionPage page = parse_version_page(c.body);
  EXPECT_EQ(page.offered, c.offered);
  EXPECT_EQ(page.link, c.link);
  EXPECT_EQ(offered_major(page.offered), c.major);
}

// Only digits and dots may come before the first bar, or the page offers "0" with an empty link
// and major 0. A body with no bar is all version and no link, and a major too big for an int comes
// out as 2147483647. The last lambda names each test after its case, so names must stay unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Pages, VersionPageParse,
    ::testing::Values(VersionPageCase{"Usual", "6.0.0.3|http://x/dl/setup_akt.exe", "6.0.0.3",
                                      "http://x/dl/setup_akt.exe", 6},
                      VersionPageCase{"AddressBlanksTrimmed", "12.1|  http://x/a.exe  ", "12.1", "http://x/a.exe", 12},
                      VersionPageCase{"NoBarIsAllVersion", "7.0.0.1", "7.0.0.1", "", 7},
                      VersionPageCase{"NoDot", "8|http://x", "8", "http://x", 8},
                      VersionPageCase{"SecondBarStaysInAddress", "6.0|http://x|y", "6.0", "http://x|y", 6},
                      VersionPageCase{"Huge", "99999999999.0|", "99999999999.0", "", 2147483647},
                      // Anything but digits and dots before the bar: the page offers nothing.
                      VersionPageCase{"LeadingBlank", " 6.0.0.3|http://x", "0", "", 0},
                      VersionPageCase{"TrailingBlank", "6.0.0.3 |http://x", "0", "", 0},
                      // A UTF-8 byte-order mark as the Windows-1250 reading gives it.
                      VersionPageCase{"ByteOrderMark", "ď»ż6.0|http://x", "0", "", 0},
                      VersionPageCase{"DigitsThenLetters", "9b.1|http://x", "0", "", 0},
                      // The tail of an installer cut before its last line, offered in front of
                      // the version the installer was signed for.
                      VersionPageCase{"CutInstallerLineBeforeTheVersion", "9zz\n1.0.0.0|http://x", "0", "", 0},
                      VersionPageCase{"LineBreakAfterTheVersion", "9.0.0.0\r\n|http://x", "0", "", 0},
                      VersionPageCase{"Sign", "+9.0|http://x", "0", "", 0},
                      VersionPageCase{"OtherScriptsDigits", "٩.0|http://x", "0", "", 0},
                      VersionPageCase{"DotsOnly", "...|http://x", "0", "", 0},
                      VersionPageCase{"Empty", "", "0", "", 0},
                      VersionPageCase{"EmptyBeforeTheBar", "|http://x", "0", "", 0},
                      VersionPageCase{"ErrorPage", "<html>Not found</html>", "0", "", 0}),
    [](const ::testing::TestParamInfo<VersionPageCase>& info) { return info.param.name; });

// Any non-empty run of ASCII digits and dots holding at least one digit passes, so "10." and ".1"
// do while "" and "." fail; blanks, commas, tabs, line breaks, letters and fullwidth digits all
// fail.
TEST(UpdateVersion, AVersionTextIsDigitsAndDotsOnly) {
  struct Case {
    QString text;
    bool version;
  };
  const Case cases[] = {{"6.0.0.3", true},  {"6", true},         {"10.", true},       {".1", true},
                        {"", false},        {".", false},        {"6.0.0.3 ", false}, {"6,0", false},
                        {"9zz\n1.0.0.0", false}, {"6.0\t", false}, {"６.0", false},      {"v6.0", false}};
  // The text is streamed into the failure message so a failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(is_version_text(c.text), c.version) << c.text.toStdString();
}

TEST(UpdateVersion, OnlyAHigherMajorIsAnUpdate) {
  const int current = current_major(QStringLiteral("5.2.0.14"));
  EXPECT_EQ(current, 5);
  EXPECT_FALSE(should_update(current, offered_major(QStringLiteral("5.9.0.1"))));
  EXPECT_FALSE(should_update(current, offered_major(QStringLiteral("4.0.0.0"))));
  EXPECT_TRUE(should_update(current, offered_major(QStringLiteral("6.0.0.0"))));
  // A page that offers nothing readable is no update.
  EXPECT_FALSE(should_update(current, offered_major(QStringLiteral("0"))));
}

// The folder ends in exactly one slash whether or not one was passed, followed by the three fixed
// switches in this order. A path with a blank or a non-ASCII letter stays one unquoted argument.
TEST(UpdateVersion, InstallerArgumentsNameTheFolderWithoutQuotes) {
  const QStringList expected{"/DIR=/opt/velmaro/", "/SILENT", "/NOICONS", "/NOCANCEL"};
  EXPECT_EQ(installer_args("/opt/velmaro"), expected);
  EXPECT_EQ(installer_args("/opt/velmaro/"), expected);
  EXPECT_EQ(installer_args("/opt/Mój program")[0], "/DIR=/opt/Mój program/");
}

// The total comes first and the received count second, and the share is rounded down, so 999999 of
// 1000000 gives 99 and not 100.
TEST(UpdateVersion, ProgressNeedsADeclaredLength) {
  EXPECT_EQ(progress_percent(1000000, 250000), 25);
  EXPECT_EQ(progress_percent(1000000, 999999), 99);
  EXPECT_EQ(progress_percent(3, 3), 100);
  // Beyond 32 bits the share is still right.
  EXPECT_EQ(progress_percent(8000000000LL, 6000000000LL), 75);
  // A total of zero or below counts as undeclared, and it gives no percentage at all rather than a
  // number.
  EXPECT_FALSE(progress_percent(0, 5000).has_value());
  EXPECT_FALSE(progress_percent(-1, 5000).has_value());
}
