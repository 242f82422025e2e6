// The blocking HTTP client against a local server: what counts as a completed
// exchange, request bodies and queries as sent, downloads into a file.
#include <httplib.h>

#include <QBuffer>
#include <gtest/gtest.h>

#include "platform/http_client.h"
#include "support/fixture_http_server.h"

using platform::CurlHttpClient;
using platform::HttpRequest;
using test_support::FixtureHttpServer;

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
    FixtureHttpServer gone;
    port = gone.port();
  }
  CurlHttpClient client;
  HttpRequest get;
  get.url = QStringLiteral("http://127.0.0.1:%1/x").arg(port);
  get.connect_timeout_ms = 2000;
  const auto reply = client.send(get);
  EXPECT_FALSE(reply.completed);
  EXPECT_FALSE(reply.error.isEmpty());
}

TEST(HttpClient, PostSendsTheBodyAndHeadersUnchanged) {
  FixtureHttpServer server;
  std::string seen_body, seen_type;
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
  post.body = QByteArray("a+b=c&\x01\xff", 8);
  EXPECT_TRUE(client.send(post).ok());
  EXPECT_EQ(seen_body, std::string("a+b=c&\x01\xff", 8));
  EXPECT_EQ(seen_type, "application/x-www-form-urlencoded");
}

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

  get.progress = [](qint64 received, qint64) { return received == 0; };
  reply = client.send(get);
  EXPECT_FALSE(reply.completed);
}

TEST(HttpClient, ServiceUrlCarriesThePortAndEncodesTheQuery) {
  EXPECT_EQ(platform::service_url("https", "127.0.0.1:8443", "/root/fakt",
                                  {{"n", "Kraków 1"}, {"k", "a&b+c"}, {"u", "Jan Kowalski-Łoś_2.0~"}, {"e", ""}}),
            "https://127.0.0.1:8443/root/fakt?n=Krak%C3%B3w+1&k=a%26b%2Bc&u=Jan+Kowalski-%C5%81o%C5%9B_2.0~&e=");
  EXPECT_EQ(platform::service_url("http", " ", "/x"), "");
}
