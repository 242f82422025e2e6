#pragma once
#include <map>
#include <mutex>
#include <string>

#include "services/app_server_client.h"
#include "support/fixture_http_server.h"

namespace test_support {

// A stand-in for the application server: HTTPS on 127.0.0.1 with the test
// authority's certificate, answering "/root/Timestamp" with a time stamp
// until told otherwise. Methods answer what a test sets; the raw request
// target of each path is kept, as the server received it.
class FakeAppServer {
 public:
  explicit FakeAppServer(bool trusted_certificate = true);

  bool ok() const { return server_ && server_->ok(); }
  FixtureHttpServer& http() { return *server_; }
  // Host, the test authority, and short time-outs.
  services::AppServerSettings settings() const;

  // What "/root/<method>" answers.
  void answer(const std::string& method, int status, const std::string& body,
              const std::string& content_type = "application/json; charset=utf-8");
  // What "/root/Timestamp" answers.
  void answer_timestamp(int status, const std::string& body);
  // "/root/<method>" sends its headers and part of a body, then drops the connection.
  void cut_off(const std::string& method);

  int hits(const std::string& method) const { return server_->hits("/root/" + method); }
  std::string last_target(const std::string& method) const;

 private:
  void record(const std::string& path, const std::string& target);

  std::unique_ptr<FixtureHttpServer> server_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> targets_;
};

}  // namespace test_support
