// The blocking HTTP client against a local server: what counts as a completed
// exchange, request bodies and queries as sent, downloads into a file.
#include <httplib.h>

#include <QBuffer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "platform/http_client.h"
#include "support/fake_app_server.h"
#include "support/fixture_http_server.h"

using platform::CurlHttpClient;
using platform::HttpRequest;
using test_support::FixtureHttpServer;

// ok() and completed differ. A 404 still completes and carries its body, but ok() is false. The
// multibyte UTF-8 body is compared as raw bytes, so nothing may re-encode it.
TEST(HttpClient, StatusAndBodyOfACompletedExchange) {
  FixtureHttpServer server;
  server.route("/ok", {200, "text/plain", {}, "zażółć"});
  server.route("/missing", {404, "text/plain", {}, "brak"});
  CurlHttpClient client;

  HttpRequest get;
  get.url = server.url("/ok").toString();
  auto reply = client.send(get);
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.body, QByteArray("zażółć"));

  get.url = server.url("/missing").toString();
  reply = client.send(get);
  EXPECT_TRUE(reply.completed);
  EXPECT_FALSE(reply.ok());
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.body, QByteArray("brak"));
}

TEST(HttpClient, NoServerIsNotACompletedExchange) {
  int port = 0;
  {
    // This server lives only inside the braces. It supplies a port that has no listener once the
    // scope ends.
    FixtureHttpServer gone;
    port = gone.port();
  }
  CurlHttpClient client;
  HttpRequest get;
  get.url = QStringLiteral("http://127.0.0.1:%1/x").arg(port);
  // The connect time-out bounds how long the refused connection may take.
  get.connect_timeout_ms = 2000;
  const auto reply = client.send(get);
  // A failure to connect is reported as an incomplete exchange with a non-empty error, not as a
  // status.
  EXPECT_FALSE(reply.completed);
  EXPECT_FALSE(reply.error.isEmpty());
}

TEST(HttpClient, PostSendsTheBodyAndHeadersUnchanged) {
  FixtureHttpServer server;
  std::string seen_body, seen_type;
  // The handler writes to locals captured by reference. send blocks until the reply arrives, so
  // they are filled before the checks below read them.
  server.route_handler("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    seen_body = req.body;
    seen_type = req.get_header_value("Content-Type");
    res.set_content("ok", "text/plain");
  });
  CurlHttpClient client;
  HttpRequest post;
  post.method = "POST";
  post.url = server.url("/echo").toString();
  post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // The explicit length of 8 keeps the bytes 0x01 and 0xff. The check shows that "+" is not turned
  // into a space and that high bytes pass unchanged.
  post.body = QByteArray("a+b=c&\x01\xff", 8);
  EXPECT_TRUE(client.send(post).ok());
  EXPECT_EQ(seen_body, std::string("a+b=c&\x01\xff", 8));
  EXPECT_EQ(seen_type, "application/x-www-form-urlencoded");
}

// With a sink set, the body goes to the sink and reply.body stays empty. The last progress call
// reports the full 200000 bytes received.
TEST(HttpClient, DownloadGoesToTheSinkAndProgressCanStopIt) {
  FixtureHttpServer server;
  const std::string big(200000, 'x');
  server.route("/plik", {200, "application/octet-stream", {}, big});
  CurlHttpClient client;

  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  HttpRequest get;
  get.url = server.url("/plik").toString();
  get.sink = &sink;
  qint64 last = 0;
  get.progress = [&](qint64 received, qint64) { last = received; return true; };
  auto reply = client.send(get);
  EXPECT_TRUE(reply.ok());
  EXPECT_TRUE(reply.body.isEmpty());
  EXPECT_EQ(sink.data().size(), static_cast<qsizetype>(big.size()));
  EXPECT_EQ(last, static_cast<qint64>(big.size()));

  // Returning false as soon as any byte has arrived stops the transfer, and the exchange then
  // counts as not completed.
  get.progress = [](qint64 received, qint64) { return received == 0; };
  reply = client.send(get);
  EXPECT_FALSE(reply.completed);
}

// The port stays in the host part. Query values are percent-encoded as UTF-8: a space becomes "+",
// "&" and "+" are escaped, and "-", "_", ".", "~" are left as they are. An empty value still gives
// "e=". A host that is only a blank gives an empty URL.
TEST(HttpClient, ServiceUrlCarriesThePortAndEncodesTheQuery) {
  EXPECT_EQ(platform::service_url("https", "127.0.0.1:8443", "/root/fakt",
                                  {{"n", "Kraków 1"}, {"k", "a&b+c"}, {"u", "Jan Kowalski-Łoś_2.0~"}, {"e", ""}}),
            "https://127.0.0.1:8443/root/fakt?n=Krak%C3%B3w+1&k=a%26b%2Bc&u=Jan+Kowalski-%C5%81o%C5%9B_2.0~&e=");
  EXPECT_EQ(platform::service_url("http", " ", "/x"), "");
}

namespace {

// Sets proxy variables for one scope and puts back what was there.
class ProxyEnvironment {
 public:
  // Each variable's earlier value and whether it was set at all are saved first, so the destructor
  // can tell unset apart from empty.
  explicit ProxyEnvironment(const QByteArray& proxy) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
      set(name, proxy);
    }
    // Nothing may be exempted by the environment either.
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
      saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
      qunsetenv(name);
    }
  }
  // Variables that were unset before are removed again rather than left empty.
  ~ProxyEnvironment() {
    for (const auto& [name, value, was_set] : saved_) {
      if (was_set) qputenv(name, value);
      else qunsetenv(name);
    }
  }

 private:
  void set(const char* name, const QByteArray& value) {
    saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    qputenv(name, value);
  }
  // Each entry holds a name, its previous value and whether it was set.
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

}  // namespace

// With every proxy variable pointing at a port where nothing listens, plain
// HTTP and HTTPS still reach the local servers directly.
TEST(HttpClient, NeverGoesThroughAProxy) {
  int dead_port = 0;
  {
    FixtureHttpServer gone;
    // Started and destroyed only to get a port with no listener, so any request routed through the
    // proxy would fail.
    dead_port = gone.port();
  }
  FixtureHttpServer server;
  server.route("/ok", {200, "text/plain", {}, "bezpośrednio"});
  test_support::FakeAppServer app_server;
  ASSERT_TRUE(app_server.ok());
  // The proxy variables are set only after both servers are running.
  ProxyEnvironment proxy(QByteArray("http://127.0.0.1:") + QByteArray::number(dead_port));

  CurlHttpClient client;
  HttpRequest get;
  get.url = server.url("/ok").toString();
  const auto plain = client.send(get);
  EXPECT_TRUE(plain.ok()) << plain.error.toStdString();
  EXPECT_EQ(plain.body, QByteArray("bezpośrednio"));

  HttpRequest tls;
  tls.url = QStringLiteral("https://%1/root/Timestamp").arg(app_server.settings().host);
  // HTTPS goes to the fake app server, with its own CA file added as extra trust.
  tls.extra_ca_file = app_server.settings().ca_file;
  const auto secure = client.send(tls);
  EXPECT_TRUE(secure.ok()) << secure.error.toStdString();
  EXPECT_FALSE(secure.body.isEmpty());
}

// A body kept in memory never grows past the request's limit: the exchange
// fails as too large; at the limit exactly it is whole.
TEST(HttpClient, ABodyPastItsLimitFails) {
  FixtureHttpServer server;
  server.route("/duzo", {200, "text/plain", {}, std::string(100000, '|')});
  CurlHttpClient client;
  HttpRequest get;
  get.url = server.url("/duzo").toString();
  // A limit equal to the body size lets the whole body through. One byte less fails with too_large
  // and an empty body.
  get.max_body_bytes = 100000;
  auto reply = client.send(get);
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.body.size(), 100000);

  get.max_body_bytes = 99999;
  reply = client.send(get);
  EXPECT_FALSE(reply.completed);
  EXPECT_TRUE(reply.too_large);
  EXPECT_TRUE(reply.body.isEmpty());
}

// A raised cancel flag ends an exchange with a silent peer at once, not at
// its time-out.
TEST(HttpClient, ACancelledExchangeWithASilentPeerEnds) {
  FixtureHttpServer server;
  std::atomic<bool> release{false};
  // The handler stays silent for up to 600 × 50 ms = 30 s unless release is set. The cancel comes
  // after 200 ms, far earlier than that.
  server.route_handler("/cisza", [&release](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 600 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    res.set_content("za późno", "text/plain");
  });
  CurlHttpClient client;
  HttpRequest get;
  get.url = server.url("/cisza").toString();
  get.total_timeout_ms = 60000;
  // The flag is shared with the canceller thread, which holds its own copy of the pointer.
  get.cancel = std::make_shared<std::atomic<bool>>(false);
  std::thread canceller([flag = get.cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    flag->store(true);
  });
  const auto reply = client.send(get);
  canceller.join();
  // Setting release lets the waiting handler return, so the server can shut down without waiting
  // out its 30 s.
  release = true;
  EXPECT_FALSE(reply.completed);
  EXPECT_EQ(reply.error, "abandoned");
}
