#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "platform/http_client.h"
#include "services/update_settings.h"
#include "services/update_version.h"

namespace services {

class AgentWork;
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
  // The download dialog: has `download` fetch `link` into `file_name` and
  // returns when the download has ended, whatever its outcome.
  virtual void run_download(InstallerDownload& download, const QString& link, const QString& file_name) = 0;
  virtual void show_warning(const QString& text) = 0;
};

// The check for a newer version, once per start: the version page, and when
// it offers a higher major version the change list, the download, the
// signature check and the installer, after which the program must end so
// that the installer can replace its files.
//
// The agent did not ask for it, so its exchanges run on workers: the two
// pages on one, the download on another behind its dialog. Its dialogs come
// on the interface thread, in their order, once the pages are in. Abandoned
// (the window closes), it cuts its exchanges off and shows nothing more.
class UpdateCheck : public QObject {
  Q_OBJECT
 public:
  UpdateCheck(std::shared_ptr<platform::HttpClient> http, UpdateSettings settings, UpdateDialogs& dialogs,
              InstallerLauncher& launcher, QString program_dir, QString own_version,
              const AgentWork* agent_work = nullptr, QObject* parent = nullptr);

  // Starts the whole check and returns at once. Without an update site it
  // does nothing.
  void aktualizacja();
  // Gives up on the check wherever it is: no dialog, no installer.
  void abandon();

 signals:
  // The installer runs: the main window closes, which ends the program.
  void close_requested();
  // The check is over, whichever way it went.
  void finished();
  // True from the notice until the download has failed: the program may end
  // when the installer starts, so nothing from outside may change the quote
  // meanwhile. False when the program goes on.
  void update_offered(bool offered);

 private:
  // What the worker brings back from the site.
  struct Pages {
    VersionPage version;
    bool newer = false;
    QString change_list;
  };
  void on_pages(const Pages& pages);
  // Downloads, verifies and starts the installer; false when any step failed.
  bool download_and_start(const VersionPage& offered);
  void finish();

  std::shared_ptr<platform::HttpClient> http_;
  UpdateSettings settings_;
  UpdateDialogs& dialogs_;
  InstallerLauncher& launcher_;
  QString program_dir_;
  QString own_version_;
  // Without it the notice always comes (the check alone, in tests).
  const AgentWork* agent_work_ = nullptr;
  // Raised when the check goes, so that nothing of it runs on.
  struct CancelOnExit {
    platform::CancelFlag flag = std::make_shared<std::atomic<bool>>(false);
    ~CancelOnExit() { flag->store(true); }
  };
  CancelOnExit cancel_;
  bool abandoned_ = false;
};

}  // namespace services
