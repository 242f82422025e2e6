// The scanner service client through the real HTTP client against a local
// stand-in of the service.
#include <httplib.h>

#include <gtest/gtest.h>

#include "platform/http_client.h"
#include "platform/installation.h"
#include "scanning/scan_commands.h"
#include "scanning/scanner_service_client.h"
#include "support/fixture_http_server.h"
#include "support/scanner_queue_server.h"
#include "support/scanner_settings_fixture.h"

using namespace scanning;
using test_support::FixtureHttpServer;
using test_support::kScanReplyMask;
using test_support::kScanRequestMask;
using test_support::scanner_settings_for;
using test_support::ScannerQueueServer;

TEST(ScannerServiceClient, PostsTheEncodedCommandAsItIs) {
  FixtureHttpServer server;
  std::string body, content_type, method;
  // The handler copies the method, the Content-Type header and the raw body out of the request, so
  // the expectations below can check what actually went over the wire after send_command has
  // already returned the reply text "OK".
  server.route_handler("/aztec/aztec_login.php", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    content_type = req.get_header_value("Content-Type");
    method = req.method;
    res.set_content("OK", "text/html");
  });
  auto http = std::make_shared<platform::CurlHttpClient>();
  // The client talks only to the fixture server's loopback port; the settings for that host come
  // from the shared test helper.
  ScannerServiceClient client(http, scanner_settings_for(QStringLiteral("127.0.0.1:%1").arg(server.port())));
  EXPECT_EQ(client.send_command(kLoginPath, login_command("(id_dev='AB12CD34EF')")), "OK");
  EXPECT_EQ(method, "POST");
  EXPECT_EQ(content_type, "application/x-www-form-urlencoded");
  // No field name, no URL encoding: the body is the codec's text.
  EXPECT_EQ(body,
            "y4figJTFkcWZ4oC54oChwqzCq8KYxYjigJnCrMKkxZ7EkcKu4oCY4oCi4oCwwrjFpMKrxb3igKbF\r\n"
            "pMWf4oCZ4oCg4oCZwqnFgcKwwqbCgcO9w70=");
}

// Three outcomes are checked. A 500 status still hands back its body as a reply. A path the
// fixture has no route for hands back the fixture's own 404 page. A host nobody listens on hands
// back "!", the only value that means no exchange took place.
TEST(ScannerServiceClient, AnyStatusIsAReplyAndNoExchangeIsTheMarker) {
  FixtureHttpServer server;
  // The literal is split before "d" because a C++ hex escape takes every following hex digit, and
  // "d" is one; written as one string, "\x85d" would be read as a single escape.
  server.route("/aztec/aztec3.php", {500,
                                     "text/html",
                                     {},
                                     "<html>B\xc5\x82\xc4\x85"
                                     "d</html>"});
  auto http = std::make_shared<platform::CurlHttpClient>();
  ScannerServiceClient client(http, scanner_settings_for(QStringLiteral("127.0.0.1:%1").arg(server.port())));
  // The body read as Windows-1250, as the service writes it.
  EXPECT_EQ(client.post_scan_command(kReadPath, "x"), QByteArray("<html>B\xc5\x82\xc4\x85"
                                                                 "d</html>"));
  EXPECT_EQ(client.send_command(kDeletePath, delete_command("12")), "not found");  // a 404 page

  // The server lives only inside this block, so after the block its port is known but nothing
  // listens on it.
  int port = 0;
  {
    FixtureHttpServer gone;
    port = gone.port();
  }
  ScannerServiceClient unreachable(http, scanner_settings_for(QStringLiteral("127.0.0.1:%1").arg(port)));
  EXPECT_EQ(unreachable.send_command(kLoginPath, login_command("")), "!");
}

// A reply is bounded before anyone reads it: past the limit it is no reply
// at all, which the scan dialog shows as a connection problem.
TEST(ScannerServiceClient, AReplyPastTheLimitIsNoExchange) {
  // Both routes use the same limit, max_reply_bytes. A body of exactly that many bytes comes back
  // whole, with its size equal to the limit. One byte more turns the whole exchange into "!". If
  // the limit were 100, a 100-byte body would pass and a 101-byte body would fail.
  FixtureHttpServer server;
  ScannerServiceSettings settings = scanner_settings_for(QStringLiteral("127.0.0.1:%1").arg(server.port()));
  const std::string at_limit(static_cast<size_t>(settings.max_reply_bytes), '|');
  server.route("/aztec/aztec3.php", {200, "text/html", {}, at_limit});
  server.route("/aztec/aztec4.php", {200, "text/html", {}, at_limit + "|"});
  ScannerServiceClient client(std::make_shared<platform::CurlHttpClient>(), settings);
  EXPECT_EQ(client.post_scan_command(kReadPath, "x").size(), settings.max_reply_bytes);
  EXPECT_EQ(client.send_command(kDeletePath, delete_command("12")), "!");
}

// Each pass removes a different setting: the host (only spaces), the request mask, or the reply
// mask. Every variant must report configured() as false and answer "!". The empty command log
// afterwards shows that none of them reached the service.
TEST(ScannerServiceClient, WithoutHostOrMasksNothingIsSent) {
  ScannerQueueServer service(kScanRequestMask, kScanReplyMask);
  auto http = std::make_shared<platform::CurlHttpClient>();
  for (int missing = 0; missing < 3; ++missing) {
    ScannerServiceSettings s = scanner_settings_for(service.host());
    if (missing == 0) s.host = "  ";
    if (missing == 1) s.request_mask.reset();
    if (missing == 2) s.reply_mask.reset();
    ScannerServiceClient client(http, s);
    EXPECT_FALSE(client.configured());
    EXPECT_EQ(client.send_command(kLoginPath, login_command("(id_dev='A')")), "!");
  }
  EXPECT_TRUE(service.commands().isEmpty());
}

// Two entries are queued for different devices. The read names one device, and the reply must
// start with that device's own queue id. Fields are separated by "|", so the third field is the
// payload. Because it decodes to text that itself contains "|", the encoded form must carry no
// "|", or section() would cut it short.
TEST(ScannerServiceClient, QueueReadAndPayloadDecoding) {
  ScannerQueueServer service(kScanRequestMask, kScanReplyMask);
  const QString id = service.enqueue("AB12CD34EF", QString::fromUtf8("Zażółć|kod"));
  service.enqueue("OTHER00000", "nie dla nas");
  auto http = std::make_shared<platform::CurlHttpClient>();
  ScannerServiceClient client(http, scanner_settings_for(service.host()));
  const QString reply = client.send_command(kReadPath, read_command("(id_dev='AB12CD34EF')"));
  ASSERT_TRUE(reply.startsWith(id + "|AB12CD34EF|")) << reply.toStdString();
  const QString payload = reply.section(u'|', 2, 2);
  EXPECT_EQ(client.decode_payload(payload), QString::fromUtf8("Zażółć|kod"));
  EXPECT_EQ(service.commands(), QStringList{"read|(id_dev='AB12CD34EF')|"});
}

// The cases give the accepted forms of a mask byte. It may be decimal or "0x" hex in either letter
// case, with surrounding blanks allowed. Values outside 0 to 255 are refused, as are signs, a bare
// "0x", non-digits and empty text. Each of these returns an empty optional.
TEST(ScannerServiceSettings, ReadFromTheInstallation) {
  struct Case {
    const char* text;
    std::optional<quint8> mask;
  };
  const Case cases[] = {{"192", 192},  {"0xC0", 0xC0}, {"0xd1", 0xD1}, {" 7 ", 7}, {"0", 0},
                        {"255", 255},  {"256", {}},    {"-1", {}},     {"+5", {}}, {"0x", {}},
                        {"0x100", {}}, {"abc", {}},    {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(parse_mask_byte(c.text), c.mask) << c.text;

  platform::Installation inst;
  // The blanks around the host are stripped when the settings are read.
  inst.values.insert(platform::kScannerServiceHostKey, " 127.0.0.1:8080 ");
  inst.values.insert(platform::kScanRequestMaskKey, "0xC0");
  // The reply mask is given in decimal: 209 is 0xD1, the value checked below.
  inst.values.insert(platform::kScanReplyMaskKey, "209");
  const ScannerServiceSettings s = scanner_service_settings(inst);
  EXPECT_EQ(s.host, "127.0.0.1:8080");
  EXPECT_EQ(s.request_mask, quint8(0xC0));
  EXPECT_EQ(s.reply_mask, quint8(0xD1));
  EXPECT_TRUE(s.complete());
  // An installation with no values at all yields settings that are not complete.
  EXPECT_FALSE(scanner_service_settings(platform::Installation{}).complete());
}
