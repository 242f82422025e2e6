/*
 * Serves a scripted update site from a FixtureHttpServer. Each setter replaces the route for one
 * path, so the last call for a path wins. The version page handler records the "ver" query under
 * mutex_ so that asked_version can read it from the test thread. A GeneratedInstaller is never
 * built in memory: fill produces any byte range on demand from a repeating pattern with the script
 * laid over its start. Both sha256 and the streaming content provider go through fill, so the hash
 * matches the bytes sent.
 */
#include "support/fake_update_site.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cstring>

namespace test_support {

namespace {

// Copies by explicit size, so bytes after an embedded zero are kept.
std::string bytes(const QByteArray& data) { return std::string(data.constData(), static_cast<size_t>(data.size())); }

// The filler repeats every 64 KiB; the installer is hashed and streamed in pieces of at most 1
// MiB.
constexpr qint64 kPatternBytes = 64 * 1024;
constexpr qint64 kPieceBytes = 1024 * 1024;

const QByteArray& filler_pattern() {
  // Built once on first use from a fixed seed, so every call, on any thread and in every run, sees
  // the same filler; C++ static initialisation runs the lambda once even when threads race.
  static const QByteArray pattern = [] {
    QByteArray p(kPatternBytes, Qt::Uninitialized);
    quint32 state = 2463534242u;
    for (char& c : p) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      c = static_cast<char>(state & 0xff);
    }
    return p;
  }();
  return pattern;
}

}  // namespace

void GeneratedInstaller::fill(qint64 offset, char* out, qint64 length) const {
  const QByteArray& pattern = filler_pattern();
  for (qint64 done = 0; done < length;) {
    // Each absolute offset maps to its place in the pattern, wrapping at its end: offset 65530
    // with length 10 takes 6 bytes from the pattern's end, then 4 from its start.
    const qint64 at = (offset + done) % kPatternBytes;
    const qint64 take = std::min(length - done, kPatternBytes - at);
    std::memcpy(out + done, pattern.constData() + at, static_cast<size_t>(take));
    done += take;
  }
  // The script, without its terminating zero, then overwrites whatever part of the requested range
  // falls inside it; a range starting past the script keeps only filler.
  const qint64 script = static_cast<qint64>(sizeof(kScript) - 1);
  if (offset < script)
    std::memcpy(out, kScript + offset, static_cast<size_t>(std::min(script - offset, length)));
}

QByteArray GeneratedInstaller::sha256() const {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  QByteArray piece(kPieceBytes, Qt::Uninitialized);
  // Every piece comes from the same fill as the streamed body; the last one may be short, e.g. a
  // size of 2.5 MiB hashes pieces of 1, 1 and 0.5 MiB.
  for (qint64 offset = 0; offset < size; offset += kPieceBytes) {
    const qint64 length = std::min(kPieceBytes, size - offset);
    fill(offset, piece.data(), length);
    hash.addData(QByteArrayView(piece.constData(), length));
  }
  return hash.result();
}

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
                            // Kept under the mutex because this handler runs on the server's
                            // thread while the test reads the value through asked_version.
                            asked_version_ = request.get_param_value("ver");
                          }
                          response.status = status;
                          for (const auto& [name, value] : headers) response.set_header(name, value);
                          response.set_content(body, "text/html");
                        });
}

// The page body is the version, a bar, then the full installer address on this same server.
void FakeUpdateSite::offer(const std::string& version) { version_page(version + "|" + installer_url()); }

void FakeUpdateSite::change_list(const QByteArray& body, int status) {
  server_.route("/news_velmaro_opis.php", {status, "text/html; charset=windows-1250", {}, bytes(body)});
}

void FakeUpdateSite::installer(const QByteArray& body, const QByteArray& signature, int status) {
  server_.route(kInstallerPath, {status, "application/octet-stream", {}, bytes(body)});
  // An empty signature stands for none: the signature path then answers 404.
  if (signature.isEmpty())
    server_.route(kSignaturePath, {404, "text/plain", {}, "brak"});
  else
    server_.route(kSignaturePath, {200, "application/octet-stream", {}, bytes(signature)});
}

void FakeUpdateSite::generated_installer(const GeneratedInstaller& installer, const QByteArray& signature) {
  installer_handler([installer](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(static_cast<size_t>(installer.size), "application/octet-stream",
                             [installer](size_t offset, size_t length, httplib::DataSink& sink) {
                               // Each call writes at most one piece, generated from the offset
                               // asked for, so no more than 1 MiB is held at once.
                               std::string piece(std::min<size_t>(length, kPieceBytes), '\0');
                               installer.fill(static_cast<qint64>(offset), piece.data(),
                                              static_cast<qint64>(piece.size()));
                               return sink.write(piece.data(), piece.size());
                             });
  });
  // Unlike installer(), an empty signature here is still served with status 200.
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
