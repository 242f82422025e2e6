#include <gtest/gtest.h>

#include "platform/app_paths.h"
#include "support/temp_folder.h"

namespace {

TEST(AppPaths, JoinPathPutsExactlyOneSeparatorBetween) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"/opt/velmaro", "serwery.db", "/opt/velmaro/serwery.db"},
      {"/opt/velmaro/", "serwery.db", "/opt/velmaro/serwery.db"},
      {"/opt/velmaro", "/serwery.db", "/opt/velmaro/serwery.db"},
      {"/opt/velmaro", "//cef/cache", "/opt/velmaro/cef/cache"},
      {"/", "wait.ini", "/wait.ini"},
      // An empty folder must never turn a plain name into a path in the root.
      {"", "cef/cache", "cef/cache"},
      {"", "/serwery.db", "serwery.db"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::join_path(QString::fromUtf8(c.dir), QString::fromUtf8(c.name)), QString::fromUtf8(c.joined))
        << c.dir << " + " << c.name;
}

TEST(AppPaths, AppPathJoinsOntoTheProgramFolder) {
  test_support::TempFolder dir;
  const QString saved = platform::program_dir();
  platform::set_program_dir(dir.path() + QStringLiteral("/"));
  EXPECT_EQ(platform::program_dir(), dir.path());
  EXPECT_EQ(platform::app_path(QStringLiteral("instalacja.ini")), dir.path() + QStringLiteral("/instalacja.ini"));
  platform::set_program_dir(saved);
}

}  // namespace
