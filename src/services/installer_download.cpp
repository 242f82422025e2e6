#include "services/installer_download.h"

#include <QElapsedTimer>
#include <QFile>

#include "platform/http_worker.h"
#include "services/update_version.h"

namespace services {

namespace {

// A signature is 64 bytes; anything much larger is not one.
constexpr qint64 kMaxSignatureSize = 4096;

bool fetch_installer(platform::HttpClient& http, const UpdateSettings& settings, const platform::CancelFlag& cancel,
                     const QString& link, const QString& file_name, const std::function<void(int)>& report) {
  QFile::remove(file_name);
  QFile file(file_name);
  // NewOnly: never write through a link someone left under the installer's name.
  if (link.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;

  platform::HttpRequest request;
  request.url = link;
  request.connect_timeout_ms = settings.download_connect_timeout_ms;
  request.total_timeout_ms = settings.download_timeout_ms;
  request.sink = &file;
  request.cancel = cancel;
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
    } else if (since_last_byte.hasExpired(settings.download_stall_timeout_ms)) {
      return false;
    }
    const std::optional<int> percent = progress_percent(total, received);
    if (percent && *percent != last_percent) {
      last_percent = *percent;
      if (report) report(*percent);
    }
    return true;
  };
  const platform::HttpReply reply = http.send(request);
  const bool flushed = file.flush();
  file.close();
  return reply.completed && reply.status == 200 && flushed;
}

QByteArray fetch_signature(platform::HttpClient& http, const UpdateSettings& settings,
                           const platform::CancelFlag& cancel, const QString& link) {
  platform::HttpRequest request;
  request.url = link + QString::fromLatin1(kSignatureSuffix);
  request.connect_timeout_ms = settings.page_connect_timeout_ms;
  request.total_timeout_ms = settings.page_timeout_ms;
  request.max_body_bytes = kMaxSignatureSize;
  request.cancel = cancel;
  const platform::HttpReply reply = http.send(request);
  return reply.ok() ? reply.body : QByteArray();
}

}  // namespace

InstallerDownload::InstallerDownload(std::shared_ptr<platform::HttpClient> http, UpdateSettings settings,
                                     platform::CancelFlag cancel, QObject* parent)
    : QObject(parent), http_(std::move(http)), settings_(std::move(settings)), cancel_(std::move(cancel)) {}

InstallerDownload::Outcome InstallerDownload::fetch(platform::HttpClient& http, const UpdateSettings& settings,
                                                    const platform::CancelFlag& cancel, const QString& link,
                                                    const QString& file_name,
                                                    const std::function<void(int)>& report) {
  Outcome outcome;
  if (!fetch_installer(http, settings, cancel, link, file_name, report)) {
    QFile::remove(file_name);
    return outcome;
  }
  outcome.complete = true;
  outcome.signature = fetch_signature(http, settings, cancel, link);
  return outcome;
}

bool InstallerDownload::run(const QString& link, const QString& file_name) {
  const Outcome outcome =
      fetch(*http_, settings_, cancel_, link, file_name, [this](int percent) { emit progress_changed(percent); });
  signature_ = outcome.signature;
  return outcome.complete;
}

void InstallerDownload::start(const QString& link, const QString& file_name) {
  signature_.clear();
  platform::HttpWorker::start<Outcome>(
      this, cancel_,
      [http = http_, settings = settings_, link, file_name](const platform::CancelFlag& cancel,
                                                           const platform::HttpWorker::Report& report) {
        return fetch(*http, settings, cancel, link, file_name, report);
      },
      [this](Outcome outcome) {
        signature_ = outcome.signature;
        emit finished(outcome.complete);
      },
      [this](int percent) { emit progress_changed(percent); });
}

}  // namespace services
