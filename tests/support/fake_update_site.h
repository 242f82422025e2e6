#pragma once
#include <QByteArray>
#include <QString>
#include <string>

#include "support/fixture_http_server.h"

namespace test_support {

// An installer of any size made up as it is sent, never held whole: a short
// script that leaves the file "zainstalowano" beside itself and ends, then
// filler the script never reaches.
struct GeneratedInstaller {
  static constexpr char kScript[] = "#!/bin/sh\n: > \"$(dirname \"$0\")/zainstalowano\"\nexit 0\n";
  qint64 size = 0;

  // Writes the bytes from `offset` on into `out`.
  void fill(qint64 offset, char* out, qint64 length) const;
  // Its SHA-256, computed a piece at a time.
  QByteArray sha256() const;
};

// The product's update site on 127.0.0.1: the version page, the change list,
// the installer at "/dl/setup_akt.exe" and its signature beside it. Each part
// answers as the test sets it; by default the version page offers nothing.
class FakeUpdateSite {
 public:
  static constexpr char kInstallerPath[] = "/dl/setup_akt.exe";
  static constexpr char kSignaturePath[] = "/dl/setup_akt.exe.sig";

  FakeUpdateSite();

  // "127.0.0.1:<port>", as the installation's "update_site_host" names it.
  QString host() const;
  std::string installer_url() const;

  // The version page's body and status.
  void version_page(const std::string& body, int status = 200,
                    std::vector<std::pair<std::string, std::string>> headers = {});
  // "<version>|<installer address>".
  void offer(const std::string& version);
  // The change list, as raw bytes (the site writes Windows-1250).
  void change_list(const QByteArray& body, int status = 200);
  // The installer and its signature; an empty signature is answered with 404.
  void installer(const QByteArray& body, const QByteArray& signature, int status = 200);
  // A generated installer with a declared length, and its signature.
  void generated_installer(const GeneratedInstaller& installer, const QByteArray& signature);
  // Full control of the installer's answer (chunked, stalled, cut short).
  void installer_handler(FixtureHttpServer::Handler handler);

  // The "ver" the version page was last asked with.
  std::string asked_version() const;
  int hits(const std::string& path) const { return server_.hits(path); }
  FixtureHttpServer& server() { return server_; }

 private:
  FixtureHttpServer server_;
  mutable std::mutex mutex_;
  std::string asked_version_;
};

}  // namespace test_support
