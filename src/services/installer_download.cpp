#include "services/installer_download.h"

#include <QElapsedTimer>
#include <QFile>

#include "platform/http_client.h"
#include "services/update_version.h"

namespace services {

namespace {

// A signature is 64 bytes; anything much larger is not one.
constexpr qsizetype kMaxSignatureSize = 4096;

}  // namespace

InstallerDownload::InstallerDownload(platform::HttpClient& http, UpdateSettings settings, QObject* parent)
    : QObject(parent), http_(http), settings_(std::move(settings)) {}

bool InstallerDownload::run(const QString& link, const QString& file_name) {
  signature_.clear();
  if (!fetch_installer(link, file_name)) {
    QFile::remove(file_name);
    return false;
  }
  fetch_signature(link);
  return true;
}

bool InstallerDownload::fetch_installer(const QString& link, const QString& file_name) {
  QFile::remove(file_name);
  QFile file(file_name);
  // NewOnly: never write through a link someone left under the installer's name.
  if (link.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;

  platform::HttpRequest request;
  request.url = link;
  request.connect_timeout_ms = settings_.download_connect_timeout_ms;
  request.total_timeout_ms = settings_.download_timeout_ms;
  request.sink = &file;
  QElapsedTimer since_last_byte;
  since_last_byte.start();
  qint64 last_received = 0;
  int last_percent = -1;
  // The client reports a length only for a reply that declares one and is not
  // chunked, which is the rule for moving the bar.
  request.progress = [&](qint64 received, qint64 total) {
    if (received != last_received) {
      last_received = received;
      since_last_byte.restart();
    } else if (since_last_byte.hasExpired(settings_.download_stall_timeout_ms)) {
      return false;
    }
    const std::optional<int> percent = progress_percent(total, received);
    if (percent && *percent != last_percent) {
      last_percent = *percent;
      emit progress_changed(*percent);
    }
    return true;
  };
  const platform::HttpReply reply = http_.send(request);
  const bool flushed = file.flush();
  file.close();
  return reply.completed && reply.status == 200 && flushed;
}

void InstallerDownload::fetch_signature(const QString& link) {
  platform::HttpRequest request;
  request.url = link + QString::fromLatin1(kSignatureSuffix);
  request.connect_timeout_ms = settings_.page_connect_timeout_ms;
  request.total_timeout_ms = settings_.page_timeout_ms;
  const platform::HttpReply reply = http_.send(request);
  if (reply.ok() && reply.body.size() <= kMaxSignatureSize) signature_ = reply.body;
}

}  // namespace services
