/*
 * Runs the once-per-start update check. aktualizacja fetches the version page, and the change list
 * when a higher major version is offered, on a worker; on_pages then carries on with the notice,
 * the download, the signature outcome and the installer start. abandoned_ and the shared cancel
 * flag are the state each step consults: abandon raises both, the worker's exchanges see the flag,
 * and each step after a modal dialog checks abandoned_ again. finish ends every path with
 * finished, unless the check was abandoned.
 */
#include "services/update_check.h"

#include <QFile>
#include <QLoggingCategory>

#include "platform/app_paths.h"
#include "platform/http_worker.h"
#include "services/agent_work.h"
#include "services/installer_download.h"
#include "services/installer_launcher.h"
#include "services/installer_signature.h"
#include "services/update_site.h"

namespace services {

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "velmaro.update")
}

UpdateCheck::UpdateCheck(std::shared_ptr<platform::HttpClient> http, UpdateSettings settings, UpdateDialogs& dialogs,
                         InstallerLauncher& launcher, QString program_dir, QString own_version,
                         const AgentWork* agent_work, QObject* parent)
    : QObject(parent),
      http_(std::move(http)),
      settings_(std::move(settings)),
      dialogs_(dialogs),
      launcher_(launcher),
      program_dir_(std::move(program_dir)),
      own_version_(std::move(own_version)),
      agent_work_(agent_work) {}

void UpdateCheck::abandon() {
  abandoned_ = true;
  // The flag is shared with the workers and cuts their exchanges off; abandoned_ alone stops only
  // the steps run here.
  cancel_.flag->store(true);
}

void UpdateCheck::aktualizacja() {
  if (settings_.site_host.isEmpty()) {
    qCInfo(lcUpdate) << "no update site set: the check is skipped";
    finish();
    return;
  }
  const int current = current_major(own_version_);
  // The worker captures copies of the client pointer, the settings and the current major rather
  // than this, so it reads no member of the check while it runs.
  platform::HttpWorker::start<Pages>(
      this, cancel_.flag,
      [http = http_, settings = settings_, current](const platform::CancelFlag& cancel,
                                                    const platform::HttpWorker::Report&) {
        UpdateSite site(*http, settings, cancel);
        Pages pages;
        pages.version = site.fetch_version_page(current);
        pages.newer = should_update(current, offered_major(pages.version.offered));
        // The change list costs a second request, so it is fetched only when an update will be
        // offered.
        if (pages.newer) pages.change_list = site.pobierz_opis_aktualizacji(current);
        return pages;
      },
      [this](Pages pages) { on_pages(pages); });
}

void UpdateCheck::on_pages(const Pages& pages) {
  // A result that arrives after abandon is dropped, and finished is not emitted.
  if (abandoned_) return;
  if (!pages.newer) {
    finish();
    return;
  }
  if (agent_work_ && agent_work_->begun()) {
    // The notice's only way on ends the program, and with it the quote being
    // typed and the edits of an open dialog.
    qCInfo(lcUpdate).noquote().nospace() << "major version " << offered_major(pages.version.offered)
                                         << " is offered, but the agent is at work (" << agent_work_->reason()
                                         << "): it is offered again at the next start";
    finish();
    return;
  }
  emit update_offered(true);
  dialogs_.show_notice(pages.change_list);
  // The notice is modal, so the check may have been abandoned while it was open.
  if (abandoned_) return;
  if (download_and_start(pages.version)) {
    emit close_requested();
  } else if (!abandoned_) {
    emit update_offered(false);
    dialogs_.show_warning(update_failed_text(settings_.product_web_site));
  }
  finish();
}

void UpdateCheck::finish() {
  if (!abandoned_) emit finished();
}

bool UpdateCheck::download_and_start(const VersionPage& offered) {
  const QString installer = platform::join_path(program_dir_, QString::fromLatin1(kInstallerFileName));
  // Any file left under the installer's name is removed first, so only this download can be
  // started from it.
  QFile::remove(installer);
  // Downloaded code never runs unchecked: without a key nothing could be
  // verified, so nothing is fetched.
  if (!is_usable_public_key(settings_.public_key_base64)) {
    qCWarning(lcUpdate) << "no usable update_public_key: the installer is not fetched";
    return false;
  }
  // The signature names the version it was released as: an older installer
  // offered as a newer version does not verify. The check runs on the
  // download's worker, behind its dialog.
  InstallerDownload download(http_, settings_, offered.offered, cancel_.flag);
  dialogs_.run_download(download, offered.link, installer);
  // The download dialog may have ended through abandon; its file is deleted and nothing starts.
  if (abandoned_) {
    QFile::remove(installer);
    return false;
  }
  switch (download.outcome()) {
    case InstallerDownload::Outcome::Verified:
      break;
    case InstallerDownload::Outcome::Unverified:
      qCWarning(lcUpdate) << "the installer's signature is missing or does not verify for the offered version: it is "
                             "deleted";
      QFile::remove(installer);
      return false;
    case InstallerDownload::Outcome::Failed:
      qCWarning(lcUpdate) << "the installer could not be downloaded";
      QFile::remove(installer);
      return false;
  }
  // The program directory is both the source of the installer's arguments and its working
  // directory; a failed launch keeps the verified file.
  if (!launcher_.start(installer, installer_args(program_dir_), program_dir_)) {
    qCWarning(lcUpdate) << "the installer could not be started";
    return false;
  }
  return true;
}

}  // namespace services
