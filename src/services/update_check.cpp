#include "services/update_check.h"

#include <QFile>
#include <QLoggingCategory>

#include "platform/app_paths.h"
#include "services/installer_download.h"
#include "services/installer_launcher.h"
#include "services/installer_signature.h"
#include "services/update_site.h"
#include "services/update_version.h"

namespace services {

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "velmaro.update")
}

UpdateCheck::UpdateCheck(platform::HttpClient& http, UpdateSettings settings, UpdateDialogs& dialogs,
                         InstallerLauncher& launcher, QString program_dir, QString own_version, QObject* parent)
    : QObject(parent),
      http_(http),
      settings_(std::move(settings)),
      dialogs_(dialogs),
      launcher_(launcher),
      program_dir_(std::move(program_dir)),
      own_version_(std::move(own_version)) {}

void UpdateCheck::aktualizacja() {
  if (settings_.site_host.isEmpty()) {
    qCInfo(lcUpdate) << "no update site set: the check is skipped";
    return;
  }
  const int current = current_major(own_version_);
  UpdateSite site(http_, settings_);
  const VersionPage page = site.fetch_version_page(current);
  if (!should_update(current, offered_major(page.offered))) return;

  dialogs_.show_notice(site.pobierz_opis_aktualizacji(current));
  if (download_and_start(page.link)) {
    emit close_requested();
    return;
  }
  dialogs_.show_warning(update_failed_text(settings_.product_web_site));
}

bool UpdateCheck::download_and_start(const QString& link) {
  const QString installer = platform::join_path(program_dir_, QString::fromLatin1(kInstallerFileName));
  QFile::remove(installer);
  // Downloaded code never runs unchecked: without a key nothing could be
  // verified, so nothing is fetched.
  if (!is_usable_public_key(settings_.public_key_base64)) {
    qCWarning(lcUpdate) << "no usable update_public_key: the installer is not fetched";
    return false;
  }
  InstallerDownload download(http_, settings_);
  dialogs_.run_download(download, link, installer);
  if (!QFile::exists(installer)) {
    qCWarning(lcUpdate) << "the installer could not be downloaded";
    return false;
  }
  if (!verify_installer_signature(installer, download.signature(), settings_.public_key_base64)) {
    qCWarning(lcUpdate) << "the installer's signature is missing or does not verify: it is deleted";
    QFile::remove(installer);
    return false;
  }
  if (!launcher_.start(installer, installer_args(program_dir_), program_dir_)) {
    qCWarning(lcUpdate) << "the installer could not be started";
    return false;
  }
  return true;
}

}  // namespace services
