/*
 * Checks the path helpers: how join_path handles separators where folder and name meet, how
 * app_path resolves against a program folder that can be set and read back, and how
 * make_private_folder gives owner-only permissions to every level it creates or meets.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/app_paths.h"
#include "platform/private_folder.h"
#include "support/temp_folder.h"

namespace {

TEST(AppPaths, JoinPathPutsExactlyOneSeparatorBetween) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  // A trailing slash on the folder and any leading slashes on the name collapse into one
  // separator, so "//cef/cache" still joins as ".../cef/cache".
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
  // The program folder is process-wide state, so it is saved here and put back at the end for the
  // tests that follow.
  const QString saved = platform::program_dir();
  // It is set with a trailing slash and read back without one, so app_path adds exactly one
  // separator.
  platform::set_program_dir(dir.path() + QStringLiteral("/"));
  EXPECT_EQ(platform::program_dir(), dir.path());
  EXPECT_EQ(platform::app_path(QStringLiteral("instalacja.ini")), dir.path() + QStringLiteral("/instalacja.ini"));
  platform::set_program_dir(saved);
}

}  // namespace

TEST(PrivateFolder, EveryLevelIsMadeOwnerOnly) {
  test_support::TempFolder dir;
  const QFile::Permissions kModeBits(0x7077);
  // Once the mode bits are masked, each level must equal this, with every group and other bit off.
  const QFile::Permissions owner_only = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  ASSERT_TRUE(platform::make_private_folder(dir.path(), "cef/User Data"));
  ASSERT_TRUE(platform::make_private_folder(dir.path(), "cef/cache"));
  // The shared parent "cef" is checked as well as the two leaves.
  for (const char* level : {"cef", "cef/User Data", "cef/cache"})
    EXPECT_EQ(QFile::permissions(dir.file(level)) & kModeBits, owner_only) << level;

  // A folder left open by an earlier version is closed.
  ASSERT_TRUE(QFile::setPermissions(dir.file("cef"), owner_only | QFile::ReadGroup | QFile::ExeGroup |
                                                         QFile::ReadOther | QFile::ExeOther));
  // A second call on an existing path still tightens the existing parent instead of leaving it as
  // it found it.
  ASSERT_TRUE(platform::make_private_folder(dir.path(), "cef/cache"));
  EXPECT_EQ(QFile::permissions(dir.file("cef")) & kModeBits, owner_only);

  // A file in the way is no folder.
  QFile blocker(dir.file("plik"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A regular file where a folder level should be makes the call fail instead of succeed.
  EXPECT_FALSE(platform::make_private_folder(dir.path(), "plik/cache"));
}
