/*
 * Exercises the fixture HTTP server in two modes. In the first, canned replies are set per route,
 * each with a status, a content type, headers and a body, and the server counts hits per path and
 * keeps the last request headers. In the second, a folder is served, and path resolution must stay
 * inside that folder. The resolver is checked directly against a table of paths, then once through
 * a real client request.
 */
#include "support/fixture_http_server.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

using test_support::FixtureHttpServer;

namespace {
// An ASSERT in a void helper returns only from the helper, so when the open fails, the helper ends
// and the test goes on to fail its later checks.
void write(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}
}  // namespace

TEST(FixtureHttpServer, ServesRoutesCountsHitsAndKeepsHeaders) {
  FixtureHttpServer server;
  ASSERT_TRUE(server.ok());
  server.route("/a", {201, "text/plain", {{"X-Test", "1"}}, "body"});
  httplib::Client client("127.0.0.1", server.port());
  // The query string does not stop the match: "/a?x=1" is counted as a hit on "/a".
  auto reply = client.Get("/a?x=1", {{"Accept-Language", "pl"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 201);
  EXPECT_EQ(reply->body, "body");
  EXPECT_EQ(reply->get_header_value("X-Test"), "1");
  EXPECT_EQ(server.hits("/a"), 1);
  // The header is sent as "Accept-Language" and read back by its lower-case name.
  EXPECT_EQ(server.last_header("/a", "accept-language"), "pl");
  auto missing = client.Get("/none");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST(FixtureHttpServer, FolderPathsNeverLeaveTheFolder) {
  test_support::TempFolder temp;
  QDir(temp.path()).mkpath("site/sub");
  write(temp.file("site/index.html"), "home");
  write(temp.file("site/sub/page.html"), "page");
  write(temp.file("secret.txt"), "secret");
  // A symbolic link inside the served folder points to a file outside it. The case list expects no
  // file for "/link.txt", even though the link itself lies in the folder.
  QFile::link(temp.file("secret.txt"), temp.file("site/link.txt"));
  const QString root = temp.file("site");

  struct Case { const char* path; const char* file; };
  const Case cases[] = {
      {"/", "site/index.html"},
      {"/sub/page.html", "site/sub/page.html"},
      {"/sub/../index.html", "site/index.html"},
      {"/../secret.txt", ""},
      {"/sub/../../secret.txt", ""},
      {"/link.txt", ""},
      {"/missing.html", ""},
      {"relative.html", ""},
      {"/sub\\..\\..\\secret.txt", ""},
  };
  for (const Case& c : cases) {
    const QString got = FixtureHttpServer::resolve_in_folder(root, c.path);
    // The expected path is canonical, with links and ".." resolved; an empty file name in a case
    // means the resolver must return an empty string.
    const QString want = *c.file ? QFileInfo(temp.file(c.file)).canonicalFilePath() : QString();
    EXPECT_EQ(got, want) << c.path;
  }

  FixtureHttpServer server;
  server.serve_folder(root);
  httplib::Client client("127.0.0.1", server.port());
  auto home = client.Get("/");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->body, "home");
  // Through the server, the only check is that the outside file's contents are not returned; the
  // status is not checked.
  auto escape = client.Get("/../secret.txt");
  ASSERT_TRUE(escape);
  EXPECT_NE(escape->body, "secret");
}
