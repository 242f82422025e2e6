// Calls to the application server through the real client, against a local
// HTTPS server with its own test authority.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "platform/http_client.h"
#include "platform/installation.h"
#include "services/app_server_client.h"
#include "services/app_server_methods.h"
#include "services/recording_feedback.h"
#include "support/fake_app_server.h"

using services::AppServerClient;
using test_support::FakeAppServer;

namespace {

// Passed as the caller's failure text. Every failed call below expects exactly this string in
// feedback.failures.
const QString kFailure = QString::fromUtf8(services::kInvoicesFailureText);

// One reply and its own feedback recorder per call, so the lists a test checks hold only that
// call's events.
struct Call {
  services::ServerReply reply;
  RecordingFeedback feedback;
};

// The real client, noting whether the hourglass is on as each exchange goes
// out and as its answer is back (the server has handled it in between).
struct BusyAtExchange : platform::HttpClient {
  // Keeps a reference to the feedback, which must outlive this object; the test declares it first.
  explicit BusyAtExchange(const RecordingFeedback& f) : feedback(f) {}
  platform::HttpReply send(const platform::HttpRequest& request) override {
    const bool going_out = busy_now();
    platform::HttpReply reply = real.send(request);
    seen << QPair<bool, bool>(going_out, busy_now());
    return reply;
  }
  // Reports off until any busy state has been recorded, then the latest recorded state.
  bool busy_now() const { return !feedback.busy.isEmpty() && feedback.busy.last(); }

  // The real client does every exchange. This class only samples the busy state before and after.
  platform::CurlHttpClient real;
  const RecordingFeedback& feedback;
  QList<QPair<bool, bool>> seen;
};

// A fresh client per call, so each Call records only its own busy and failure events.
void call(const services::AppServerSettings& settings, const QString& method, const services::QueryParams& params,
          Call& out) {
  platform::CurlHttpClient http;
  AppServerClient client(http, settings, out.feedback);
  out.reply = client.wywolaj_serwer(method, params, kFailure);
}

}  // namespace

// One time-stamp hit, then the method at "/root/" plus its name. fakt_params gives "nr" and "p=M".
TEST(AppServerClient, ReachableServerGivesTheMethodsReplyAndTheHourglassEnds) {
  FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, R"([{"id":1,"numer":"FV/1/2024"}])");
  Call c;
  call(server.settings(), "fakt", services::fakt_params("DEMO000001"), c);
  EXPECT_TRUE(c.reply.reachable);
  EXPECT_EQ(c.reply.reply, R"([{"id":1,"numer":"FV/1/2024"}])");
  EXPECT_EQ(server.hits("Timestamp"), 1);
  EXPECT_EQ(server.last_target("fakt"), "/root/fakt?nr=DEMO000001&p=M");
  EXPECT_EQ(c.feedback.busy, (QList<bool>{true, false}));
  EXPECT_TRUE(c.feedback.failures.isEmpty());
}

TEST(AppServerClient, HourglassIsOnWhileEveryExchangeIsUnderWay) {
  FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, "[]");
  RecordingFeedback feedback;
  BusyAtExchange http(feedback);
  AppServerClient client(http, server.settings(), feedback);
  EXPECT_TRUE(client.wywolaj_serwer("fakt", services::fakt_params("1"), kFailure).reachable);
  using Seen = QList<QPair<bool, bool>>;
  // Both pairs are {true, true}: the busy state is switched on before the first exchange and off
  // only after the last.
  EXPECT_EQ(http.seen, (Seen{{true, true}, {true, true}}));  // the time stamp, then the method
  EXPECT_EQ(feedback.busy, (QList<bool>{true, false}));

  // A server that fails the time stamp: one exchange, also under the hourglass.
  server.answer_timestamp(503, "");
  http.seen.clear();
  feedback.busy.clear();
  EXPECT_FALSE(client.wywolaj_serwer("fakt", services::fakt_params("1"), kFailure).reachable);
  EXPECT_EQ(http.seen, (Seen{{true, true}}));
  EXPECT_EQ(feedback.busy, (QList<bool>{true, false}));
}

// Values are form-encoded: "+" becomes %2B, "@" becomes %40, a space becomes "+", and "Ł" becomes
// its UTF-8 bytes %C5%81.
TEST(AppServerClient, ValuesAreSentInTheServersQueryStyle) {
  FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("aztec_umowa", 200, "OK", "text/plain");
  server.answer("fakt", 200, "[]");
  Call c;
  call(server.settings(), "aztec_umowa",
       services::aztec_umowa_params("12345", QDate(2024, 3, 1), "biuro+1@agencja.pl", "Jan Łukasz Kowalski"), c);
  EXPECT_TRUE(c.reply.reachable);
  EXPECT_EQ(server.last_target("aztec_umowa"),
            "/root/aztec_umowa?nr=12345&data=2024-03-01&email=biuro%2B1%40agencja.pl&user=Jan+%C5%81ukasz+Kowalski");
  // An empty customer number is still sent.
  Call empty;
  call(server.settings(), "fakt", services::fakt_params(QString()), empty);
  EXPECT_EQ(server.last_target("fakt"), "/root/fakt?nr=&p=M");
}

namespace {
// Each way the server can fail to answer the time stamp: the agent sees the
// failure text, the method is never called and the hourglass ends.
struct UnreachableCase {
  const char* name;
  std::function<std::unique_ptr<FakeAppServer>()> make;
};

class Unreachable : public ::testing::TestWithParam<UnreachableCase> {};
}  // namespace

// Besides the failure text, the method must have no hits and the busy list must still close with
// false.
TEST_P(Unreachable, ShowsTheFailureTextAndSkipsTheMethod) {
  std::unique_ptr<FakeAppServer> server = GetParam().make();
  ASSERT_TRUE(server->ok());
  server->answer("fakt", 200, "[]");
  Call c;
  call(server->settings(), "fakt", services::fakt_params("12345"), c);
  EXPECT_FALSE(c.reply.reachable);
  EXPECT_TRUE(c.reply.reply.isEmpty());
  EXPECT_EQ(c.feedback.failures, QStringList{kFailure});
  EXPECT_EQ(c.feedback.busy, (QList<bool>{true, false}));
  EXPECT_EQ(server->hits("fakt"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AppServerClient, Unreachable,
    ::testing::Values(
        UnreachableCase{"EmptyTimeStamp",
                        [] {
                          auto s = std::make_unique<FakeAppServer>();
                          s->answer_timestamp(200, "");
                          return s;
                        }},
        UnreachableCase{"ServiceUnavailable",
                        [] {
                          auto s = std::make_unique<FakeAppServer>();
                          // A 503 fails even with a non-empty body, so the status is checked and
                          // not only the body.
                          s->answer_timestamp(503, "135769057280");
                          return s;
                        }},
        UnreachableCase{"UntrustedCertificate", [] { return std::make_unique<FakeAppServer>(false); }}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) { return std::string(info.param.name); });

// The server is destroyed at the end of the inner block, so its settings point at an address that
// is no longer being served.
TEST(AppServerClient, NoServerListeningIsUnreachable) {
  services::AppServerSettings settings;
  {
    FakeAppServer gone;
    ASSERT_TRUE(gone.ok());
    settings = gone.settings();
  }
  Call c;
  call(settings, "fakt", services::fakt_params("12345"), c);
  EXPECT_FALSE(c.reply.reachable);
  EXPECT_EQ(c.feedback.failures, QStringList{kFailure});
  EXPECT_EQ(c.feedback.busy, (QList<bool>{true, false}));
}

namespace {
// A method that answers with an error page, or drops the connection after a
// good time stamp, is a failure the agent is told of, not an empty reply.
struct MethodFailureCase {
  const char* name;
  std::function<void(FakeAppServer&)> arrange;
};

class MethodFailure : public ::testing::TestWithParam<MethodFailureCase> {};
}  // namespace

// The method was reached (one hit), yet the reply is empty and the caller's failure text is shown.
TEST_P(MethodFailure, IsToldAndGivesNoReply) {
  FakeAppServer server;
  ASSERT_TRUE(server.ok());
  GetParam().arrange(server);
  Call c;
  call(server.settings(), "fakt", services::fakt_params("12345"), c);
  EXPECT_EQ(server.hits("fakt"), 1);
  EXPECT_FALSE(c.reply.reachable);
  EXPECT_TRUE(c.reply.reply.isEmpty());
  EXPECT_EQ(c.feedback.failures, QStringList{kFailure});
  EXPECT_EQ(c.feedback.busy, (QList<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    AppServerClient, MethodFailure,
    ::testing::Values(
        MethodFailureCase{"ServerError", [](FakeAppServer& s) { s.answer("fakt", 500, "{\"error\":\"x\"}"); }},
        MethodFailureCase{"NotFoundPage",
                          [](FakeAppServer& s) {
                            // An HTML error page with a 404 status counts as a failure, not as a
                            // reply to parse.
                            s.answer("fakt", 404, "<html><a href=\"http://x\">nip:\"1\"</a></html>", "text/html");
                          }},
        MethodFailureCase{"ConnectionDroppedAfterTheTimeStamp", [](FakeAppServer& s) { s.cut_off("fakt"); }}),
    [](const ::testing::TestParamInfo<MethodFailureCase>& info) { return std::string(info.param.name); });

// Unconfigured settings show kNoAppServerText instead of the caller's text and record no busy
// state at all, because nothing is attempted.
TEST(AppServerClient, WithoutAServerSettingItSaysSoAndCallsNothing) {
  platform::CurlHttpClient http;
  RecordingFeedback feedback;
  AppServerClient client(http, services::AppServerSettings{}, feedback);
  EXPECT_FALSE(client.configured());
  const services::ServerReply reply = client.wywolaj_serwer("nip", services::nip_params("1"),
                                                            QString::fromUtf8(services::kScannerFailureText));
  EXPECT_FALSE(reply.reachable);
  EXPECT_EQ(feedback.failures, QStringList{QString::fromUtf8(services::kNoAppServerText)});
  EXPECT_TRUE(feedback.busy.isEmpty());
}

// The host is trimmed of blanks. The timeouts, which are not in the installation values, are 10000
// and 60000 ms.
TEST(AppServerClient, SettingsComeFromTheInstallation) {
  platform::Installation installation;
  installation.values.insert("app_server_host", " 127.0.0.1:8766 ");
  installation.values.insert("app_server_ca_file", "/opt/velmaro/ca.pem");
  const auto settings = services::AppServerSettings::from_installation(installation);
  EXPECT_EQ(settings.host, "127.0.0.1:8766");
  EXPECT_EQ(settings.ca_file, "/opt/velmaro/ca.pem");
  EXPECT_EQ(settings.connect_timeout_ms, 10000);
  EXPECT_EQ(settings.total_timeout_ms, 60000);
}

// A reply is bounded before anyone parses it: past the limit of its kind the
// call fails as an unreachable server does, with the caller's text.
TEST(AppServerClient, AReplyPastItsLimitIsAFailedCall) {
  FakeAppServer server;
  ASSERT_TRUE(server.ok());
  services::AppServerSettings settings = server.settings();
  settings.max_reply_bytes = 1000;
  // "[" plus 998 blanks plus "]" is exactly 1000 bytes, so the limit itself is accepted. One more
  // byte makes it fail.
  const std::string at_limit = "[" + std::string(998, ' ') + "]";
  server.answer("fakt", 200, at_limit);
  Call whole;
  call(settings, "fakt", {}, whole);
  EXPECT_TRUE(whole.reply.reachable);
  EXPECT_EQ(whole.reply.reply.size(), 1000);

  server.answer("fakt", 200, at_limit + " ");
  Call over;
  call(settings, "fakt", {}, over);
  EXPECT_FALSE(over.reply.reachable);
  EXPECT_TRUE(over.reply.reply.isEmpty());
  EXPECT_EQ(over.feedback.failures, QStringList{kFailure});
  EXPECT_EQ(over.feedback.busy, (QList<bool>{true, false}));

  // The time stamp has its own, smaller limit.
  server.answer_timestamp(200, std::string(static_cast<size_t>(settings.max_timestamp_bytes) + 1, '1'));
  server.answer("fakt", 200, "[]");
  Call stamp;
  call(settings, "fakt", {}, stamp);
  EXPECT_FALSE(stamp.reply.reachable);
  EXPECT_EQ(server.hits("fakt"), 2);
}
