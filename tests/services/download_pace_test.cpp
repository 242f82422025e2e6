// The download's floor rate: a window from the start in which too few bytes
// arrived ends the download; reports that come late are judged by how long
// the window really lasted.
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
  // The report at which the pace is lost; -1 when it never is.
  int lost_at;
};

class DownloadPaceRule : public ::testing::TestWithParam<PaceCase> {};

// A floor of 1000 bytes in 100 ms.
constexpr qint64 kFloor = 1000;
constexpr qint64 kWindow = 100;

}  // namespace

TEST_P(DownloadPaceRule, LetsGoOnlyBelowTheFloor) {
  const PaceCase& c = GetParam();
  services::DownloadPace pace(kFloor, kWindow);
  int lost_at = -1;
  for (int i = 0; i < static_cast<int>(c.reports.size()); ++i) {
    if (!pace.keeps_pace(c.reports[i].elapsed_ms, c.reports[i].received)) {
      lost_at = i;
      break;
    }
  }
  EXPECT_EQ(lost_at, c.lost_at);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, DownloadPaceRule,
    ::testing::Values(
        PaceCase{"NothingYetWithinTheFirstWindow", {{0, 0}, {50, 0}, {99, 0}}, -1},
        PaceCase{"NothingInAWholeWindow", {{0, 0}, {50, 0}, {100, 0}}, 2},
        PaceCase{"OneByteShortOfTheFloor", {{100, 999}}, 0},
        PaceCase{"ExactlyTheFloor", {{100, 1000}}, -1},
        PaceCase{"FastThenStalled", {{100, 5000}, {150, 5000}, {200, 5000}}, 2},
        // Every window is judged on its own: a fast start does not pay for a
        // later trickle.
        PaceCase{"FastStartDoesNotCoverALaterTrickle", {{100, 100000}, {200, 100500}}, 1},
        PaceCase{"SteadyAtTheFloor", {{100, 1000}, {200, 2000}, {300, 3000}, {400, 4000}}, -1},
        // A report a whole second late still needs the floor for a second.
        PaceCase{"LateReportBelowItsFloor", {{1000, 9999}}, 0},
        PaceCase{"LateReportAtItsFloor", {{1000, 10000}}, -1},
        PaceCase{"TrickleOfABytePerTick", {{20, 1}, {40, 2}, {60, 3}, {80, 4}, {100, 5}}, 4}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });
