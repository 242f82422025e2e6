#pragma once
#include <QObject>
#include <QString>

#include "services/update_settings.h"

namespace platform {
class HttpClient;
}

namespace services {

class InstallerDownload;
class InstallerLauncher;

// What the update check shows the agent. The window layer shows modal
// dialogs; tests answer at once.
class UpdateDialogs {
 public:
  virtual ~UpdateDialogs() = default;
  // The notice of a new version with its change list; returns once the agent
  // has closed it, whichever way.
  virtual void show_notice(const QString& change_list) = 0;
  // The download dialog: runs `download` for `link` into `file_name` and
  // returns when the download has ended, whatever its outcome.
  virtual void run_download(InstallerDownload& download, const QString& link, const QString& file_name) = 0;
  virtual void show_warning(const QString& text) = 0;
};

// The check for a newer version, once per start: the version page, and when
// it offers a higher major version the change list, the download, the
// signature check and the installer, after which the program must end so
// that the installer can replace its files.
class UpdateCheck : public QObject {
  Q_OBJECT
 public:
  UpdateCheck(platform::HttpClient& http, UpdateSettings settings, UpdateDialogs& dialogs, InstallerLauncher& launcher,
              QString program_dir, QString own_version, QObject* parent = nullptr);

  // The whole check. Without an update site it does nothing.
  void aktualizacja();

 signals:
  // The installer runs: the main window closes, which ends the program.
  void close_requested();

 private:
  // Downloads, verifies and starts the installer; false when any step failed.
  bool download_and_start(const QString& link);

  platform::HttpClient& http_;
  UpdateSettings settings_;
  UpdateDialogs& dialogs_;
  InstallerLauncher& launcher_;
  QString program_dir_;
  QString own_version_;
};

}  // namespace services
