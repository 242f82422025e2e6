#include "support/fake_update_site.h"

#include <httplib.h>

namespace test_support {

namespace {

std::string bytes(const QByteArray& data) { return std::string(data.constData(), static_cast<size_t>(data.size())); }

}  // namespace

FakeUpdateSite::FakeUpdateSite() {
  version_page("0.0.0.0|");
  change_list(QByteArray());
}

QString FakeUpdateSite::host() const { return server_.host_and_port(); }

std::string FakeUpdateSite::installer_url() const { return server_.origin() + kInstallerPath; }

void FakeUpdateSite::version_page(const std::string& body, int status,
                                  std::vector<std::pair<std::string, std::string>> headers) {
  server_.route_handler("/news_velmaro.php",
                        [this, body, status, headers](const httplib::Request& request, httplib::Response& response) {
                          {
                            std::lock_guard<std::mutex> lock(mutex_);
                            asked_version_ = request.get_param_value("ver");
                          }
                          response.status = status;
                          for (const auto& [name, value] : headers) response.set_header(name, value);
                          response.set_content(body, "text/html");
                        });
}

void FakeUpdateSite::offer(const std::string& version) { version_page(version + "|" + installer_url()); }

void FakeUpdateSite::change_list(const QByteArray& body, int status) {
  server_.route("/news_velmaro_opis.php", {status, "text/html; charset=windows-1250", {}, bytes(body)});
}

void FakeUpdateSite::installer(const QByteArray& body, const QByteArray& signature, int status) {
  server_.route(kInstallerPath, {status, "application/octet-stream", {}, bytes(body)});
  if (signature.isEmpty())
    server_.route(kSignaturePath, {404, "text/plain", {}, "brak"});
  else
    server_.route(kSignaturePath, {200, "application/octet-stream", {}, bytes(signature)});
}

void FakeUpdateSite::installer_handler(FixtureHttpServer::Handler handler) {
  server_.route_handler(kInstallerPath, std::move(handler));
}

std::string FakeUpdateSite::asked_version() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return asked_version_;
}

}  // namespace test_support
