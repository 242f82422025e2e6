#include "services/installer_download.h"

#include <QElapsedTimer>
#include <QFile>

#include "platform/http_worker.h"
#include "services/download_pace.h"
#include "services/installer_signature.h"
#include "services/update_version.h"

namespace services {

namespace {

// A signature is 64 bytes; anything much larger is not one.
constexpr qint64 kMaxSignatureSize = 4096;

bool raised(const platform::CancelFlag& flag) { return flag && flag->load(); }

// The installer's file, refusing any write that would take it past its
// bound: the client then fails the exchange, whatever the reply declared.
class BoundedFile : public QFile {
 public:
  BoundedFile(const QString& name, qint64 bound) : QFile(name), bound_(bound) {}

 protected:
  qint64 writeData(const char* data, qint64 length) override {
    if (length > bound_ - written_) return -1;
    const qint64 wrote = QFile::writeData(data, length);
    if (wrote > 0) written_ += wrote;
    return wrote;
  }

 private:
  qint64 bound_;
  qint64 written_ = 0;
};

bool fetch_installer(platform::HttpClient& http, const UpdateSettings& settings, const platform::CancelFlag& abandon,
                     const platform::CancelFlag& stop, const QString& link, const QString& file_name,
                     const std::function<void(int)>& report) {
  QFile::remove(file_name);
  BoundedFile file(file_name, settings.max_installer_bytes);
  // NewOnly: never write through a link someone left under the installer's name.
  if (link.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;

  platform::HttpRequest request;
  request.url = link;
  request.connect_timeout_ms = settings.download_connect_timeout_ms;
  request.total_timeout_ms = settings.download_timeout_ms;
  request.sink = &file;
  request.cancel = stop;
  QElapsedTimer clock;
  clock.start();
  DownloadPace pace(settings.download_floor_bytes, settings.download_floor_window_ms);
  int last_percent = -1;
  // The client reports a length only for a reply that declares one and is not
  // chunked, which is the rule for moving the bar.
  request.progress = [&](qint64 received, qint64 total) {
    // A declared length past the bound is refused before its bytes come.
    if (raised(abandon) || total > settings.max_installer_bytes) return false;
    if (!pace.keeps_pace(clock.elapsed(), received)) return false;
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
                           const platform::CancelFlag& abandon, const platform::CancelFlag& stop,
                           const QString& link) {
  platform::HttpRequest request;
  request.url = link + QString::fromLatin1(kSignatureSuffix);
  request.connect_timeout_ms = settings.page_connect_timeout_ms;
  request.total_timeout_ms = settings.page_timeout_ms;
  request.max_body_bytes = kMaxSignatureSize;
  request.cancel = stop;
  request.progress = [&](qint64, qint64) { return !raised(abandon); };
  const platform::HttpReply reply = http.send(request);
  return reply.ok() ? reply.body : QByteArray();
}

}  // namespace

InstallerDownload::InstallerDownload(std::shared_ptr<platform::HttpClient> http, UpdateSettings settings,
                                     QString offered_version, platform::CancelFlag cancel, QObject* parent)
    : QObject(parent),
      http_(std::move(http)),
      settings_(std::move(settings)),
      offered_version_(std::move(offered_version)),
      abandon_(std::move(cancel)) {}

InstallerDownload::Outcome InstallerDownload::fetch(platform::HttpClient& http, const UpdateSettings& settings,
                                                    const QString& offered_version,
                                                    const platform::CancelFlag& abandon,
                                                    const platform::CancelFlag& stop, const QString& link,
                                                    const QString& file_name,
                                                    const std::function<void(int)>& report) {
  if (!fetch_installer(http, settings, abandon, stop, link, file_name, report)) {
    QFile::remove(file_name);
    return Outcome::Failed;
  }
  const QByteArray signature = fetch_signature(http, settings, abandon, stop, link);
  const bool verified = verify_installer_signature(file_name, signature, settings.public_key_base64, offered_version,
                                                   [&] { return raised(abandon) || raised(stop); });
  // Given up on while it was being checked: as if never fetched.
  if (raised(abandon) || raised(stop)) {
    QFile::remove(file_name);
    return Outcome::Failed;
  }
  if (!verified) {
    QFile::remove(file_name);
    return Outcome::Unverified;
  }
  return Outcome::Verified;
}

bool InstallerDownload::run(const QString& link, const QString& file_name) {
  outcome_ = fetch(*http_, settings_, offered_version_, abandon_, stop_, link, file_name,
                   [this](int percent) { emit progress_changed(percent); });
  return outcome_ == Outcome::Verified;
}

void InstallerDownload::start(const QString& link, const QString& file_name) {
  outcome_ = Outcome::Failed;
  platform::HttpWorker::start<Outcome>(
      this, stop_,
      [http = http_, settings = settings_, offered = offered_version_, abandon = abandon_, link, file_name](
          const platform::CancelFlag& stop, const platform::HttpWorker::Report& report) {
        return fetch(*http, settings, offered, abandon, stop, link, file_name, report);
      },
      [this](Outcome outcome) {
        outcome_ = outcome;
        emit finished(outcome == Outcome::Verified);
      },
      [this](int percent) { emit progress_changed(percent); });
}

void InstallerDownload::cancel() { stop_->store(true); }

}  // namespace services
