/*
 * Checks that version_text joins "v. ", the version and the release date as year-month-day.
 */
#include <gtest/gtest.h>

#include "data/version_text.h"

TEST(VersionText, ShowsVersionAndReleaseDate) {
  EXPECT_EQ(version_text("1.0.0.1", kReleaseDateSerial), "v. 1.0.0.1 2019-11-12");
}
