// The download's floor rate: any span of a window's length in which too few
// bytes arrived ends the download, wherever that span begins; reports that
// come late are judged by how long the span really lasted.
#include <gtest/gtest.h>

#include <vector>

#include "services/download_pace.h"

namespace {

struct Report {
  qint64 elapsed_ms;
  qint64 received;
};

struct PaceCase {
  const char* name;
  std::vector<Report> reports;
  // The time of the report at which the pace is lost; -1 when it never is.
  qint64 lost_at_ms;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class DownloadPaceRule : public ::testing::TestWithParam<PaceCase> {};

// A floor of 1000 bytes in 100 ms.
constexpr qint64 kFloor = 1000;
constexpr qint64 kWindow = 100;

// A report every 5 ms up to `until_ms`, as a client looks at a quiet
// connection, with `burst` bytes arriving at each of `bursts_at`.
std::vector<Report> reports_every_5_ms(qint64 until_ms, const std::vector<qint64>& bursts_at, qint64 burst) {
  std::vector<Report> reports;
  qint64 received = 0;
  for (qint64 t = 0; t <= until_ms; t += 5) {
    for (qint64 at : bursts_at)
      if (at == t) received += burst;
    reports.push_back({t, received});
  }
  return reports;
}

}  // namespace

TEST_P(DownloadPaceRule, LetsGoOnlyBelowTheFloor) {
  const PaceCase& c = GetParam();
  services::DownloadPace pace(kFloor, kWindow);
  qint64 lost_at_ms = -1;
  for (const Report& report : c.reports) {
    if (!pace.keeps_pace(report.elapsed_ms, report.received)) {
      lost_at_ms = report.elapsed_ms;
      break;
    }
  }
  EXPECT_EQ(lost_at_ms, c.lost_at_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, DownloadPaceRule,
    ::testing::Values(
        PaceCase{"NothingYetWithinTheFirstWindow", {{0, 0}, {50, 0}, {99, 0}}, -1},
        PaceCase{"NothingInAWholeWindow", {{0, 0}, {50, 0}, {100, 0}}, 100},
        PaceCase{"OneByteShortOfTheFloor", {{100, 999}}, 100},
        PaceCase{"ExactlyTheFloor", {{100, 1000}}, -1},
        PaceCase{"FastThenStalled", {{100, 5000}, {150, 5000}, {200, 5000}}, 200},
        // Every span is judged on its own: a fast start does not pay for a
        // later trickle.
        PaceCase{"FastStartDoesNotCoverALaterTrickle", {{100, 100000}, {200, 100500}}, 200},
        PaceCase{"SteadyAtTheFloor", {{100, 1000}, {200, 2000}, {300, 3000}, {400, 4000}}, -1},
        // A report a whole second late still needs the floor for a second.
        PaceCase{"LateReportBelowItsFloor", {{1000, 9999}}, 1000},
        PaceCase{"LateReportAtItsFloor", {{1000, 10000}}, -1},
        PaceCase{"TrickleOfABytePerTick", {{20, 1}, {40, 2}, {60, 3}, {80, 4}, {100, 5}}, 100},
        // More than the floor just before and just after every second 100 ms
        // from the start, nothing in between: each window counted from the
        // start holds one burst, yet the 100 ms after the burst at 105 hold
        // nothing.
        PaceCase{"BurstsAroundBoundariesWithSilencesBetween",
                 reports_every_5_ms(600, {95, 105, 295, 305, 495, 505}, 1100), 205},
        // Bursts every 50 ms of 600 bytes: every span of 100 ms holds two.
        PaceCase{"EvenBurstsAboveTheFloorInEverySpan",
                 reports_every_5_ms(600, {25, 75, 125, 175, 225, 275, 325, 375, 425, 475, 525, 575}, 600), -1}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

// However long and however often the bytes come, the pace keeps only the
// reports of about one window.
TEST(DownloadPace, HoldsAFewReportsWhateverTheDownloadsLength) {
  services::DownloadPace pace(64 * 1024, 30000);
  std::size_t most = 0;
  for (qint64 t = 0; t <= 10 * 60 * 1000; ++t) {
    ASSERT_TRUE(pace.keeps_pace(t, t * 100));
    most = std::max(most, pace.samples_held());
  }
  EXPECT_LE(most, 40u);
}
