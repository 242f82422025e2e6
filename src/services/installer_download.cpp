#include "services/installer_download.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/app_paths.h"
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

// Marks the unfinished installer as being fetched by this run, for as long
// as `file` stays open: a start of the program beside it leaves it alone.
bool hold_while_fetching(const QFile& file) { return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0; }

// Gives the verified file the installer's name in one step, in place of
// whatever holds that name by now; never a copy that could stop halfway.
bool give_installer_name(const QString& unfinished, const QString& file_name) {
  return std::rename(QFile::encodeName(unfinished).constData(), QFile::encodeName(file_name).constData()) == 0;
}

bool fetch_installer(platform::HttpClient& http, const UpdateSettings& settings, const platform::CancelFlag& abandon,
                     const platform::CancelFlag& stop, const QString& link, BoundedFile& file,
                     const std::function<void(int)>& report) {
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
  return reply.completed && reply.status == 200 && file.flush();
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

QString unfinished_installer_path(const QString& installer_path) {
  const QFileInfo installer(installer_path);
  return platform::join_path(installer.path(),
                             installer.fileName() + QString::fromLatin1(kUnfinishedInstallerSuffix));
}

void remove_unfinished_installer(const QString& program_dir) {
  const QString unfinished =
      unfinished_installer_path(platform::join_path(program_dir, QString::fromLatin1(kInstallerFileName)));
  const QByteArray name = QFile::encodeName(unfinished);
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A link in its place, or a file we cannot open, is no download that
    // another run is making.
    if (errno != ENOENT) ::unlink(name.constData());
    return;
  }
  // Another run holds it while it fetches; once that run has ended, by any
  // means, nobody does.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(name.constData());
  ::close(fd);
}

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
  const QString unfinished = unfinished_installer_path(file_name);
  QFile::remove(file_name);
  QFile::remove(unfinished);
  // A name that cannot be freed (a folder in its place) could not be given
  // to the installer at the end: nothing is fetched.
  if (link.isEmpty() || QFileInfo::exists(file_name) || QFileInfo(file_name).isSymLink()) return Outcome::Failed;
  BoundedFile file(unfinished, settings.max_installer_bytes);
  // NewOnly: never write through a link someone left under the unfinished name.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return Outcome::Failed;
  // The file stays open, and so marked, until it has its name or is gone.
  const auto fail = [&](Outcome outcome) {
    QFile::remove(unfinished);
    return outcome;
  };
  if (!hold_while_fetching(file)) return fail(Outcome::Failed);
  if (!fetch_installer(http, settings, abandon, stop, link, file, report)) return fail(Outcome::Failed);
  const QByteArray signature = fetch_signature(http, settings, abandon, stop, link);
  const bool verified = verify_installer_signature(unfinished, signature, settings.public_key_base64, offered_version,
                                                   [&] { return raised(abandon) || raised(stop); });
  // Given up on while it was being checked: as if never fetched.
  if (raised(abandon) || raised(stop)) return fail(Outcome::Failed);
  if (!verified) return fail(Outcome::Unverified);
  if (!give_installer_name(unfinished, file_name)) return fail(Outcome::Failed);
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
