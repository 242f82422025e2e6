/*
 * A TLS fixture server playing the application server, with each method served under
 * "/root/<method>". Every handler records the last request target per path under a mutex, and
 * Timestamp is answered from the start. If the chosen certificates fail to load, no server is made
 * and settings carries no host.
 */
#include "support/fake_app_server.h"

#include <httplib.h>

#include "support/test_certificates.h"

namespace test_support {

FakeAppServer::FakeAppServer(bool trusted_certificate) {
  // `trusted_certificate` only picks which set the server presents; settings always names the
  // trusted set's CA file.
  const TestCertificates& certificates = trusted_certificate ? test_certificates() : untrusted_certificates();
  if (!certificates.ok) return;
  server_ = std::make_unique<FixtureHttpServer>(certificates.server);
  answer_timestamp(200, "135769057280");
}

services::AppServerSettings FakeAppServer::settings() const {
  services::AppServerSettings settings;
  if (server_) settings.host = server_->host_and_port();
  settings.ca_file = test_certificates().ca_file;
  settings.connect_timeout_ms = 5000;
  settings.total_timeout_ms = 20000;
  return settings;
}

void FakeAppServer::record(const std::string& path, const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the latest target per path is kept, so a later call overwrites an earlier one.
  targets_[path] = target;
}

std::string FakeAppServer::last_target(const std::string& method) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A method never called, or never routed, gives an empty string.
  const auto it = targets_.find("/root/" + method);
  return it == targets_.end() ? std::string() : it->second;
}

void FakeAppServer::answer(const std::string& method, int status, const std::string& body,
                           const std::string& content_type) {
  const std::string path = "/root/" + method;
  // Path, status, body and type are captured by value so the handler keeps them after answer
  // returns. httplib runs handlers on its own threads, hence the lock in record.
  server_->route_handler(path, [this, path, status, body, content_type](const httplib::Request& request,
                                                                         httplib::Response& response) {
    record(path, request.target);
    response.status = status;
    response.set_content(body, content_type);
  });
}

void FakeAppServer::answer_timestamp(int status, const std::string& body) { answer("Timestamp", status, body, "text/plain"); }

void FakeAppServer::cut_off(const std::string& method) {
  const std::string path = "/root/" + method;
  server_->route_handler(path, [this, path](const httplib::Request& request, httplib::Response& response) {
    record(path, request.target);
    response.status = 200;
    // Promises a thousand bytes, sends a few and gives up: the connection closes.
    response.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
      // The first call, at offset 0, writes 9 bytes, and returning false ends the provider, so the
      // 1000 declared bytes never all arrive.
      if (offset > 0) return false;
      sink.write("[{\"id\":1,", 9);
      return false;
    });
  });
}

}  // namespace test_support
