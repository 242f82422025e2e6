#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/http_client.h"
#include "services/update_settings.h"

namespace services {

// The name an installer is fetched under until it is verified: beside it, in
// the same folder, so that the verified file takes its own name in one step.
inline constexpr char kUnfinishedInstallerSuffix[] = ".part";
QString unfinished_installer_path(const QString& installer_path);

// Removes the unfinished installer that a download cut short by the end of
// its run (the program killed, a power cut) left in `program_dir`; one that
// another run of the program is fetching at this moment stays. A verified
// installer under its own name is not touched.
void remove_unfinished_installer(const QString& program_dir);

// Fetches the offered installer into a file and its detached signature, and
// checks the signature against the file for the offered version, all on the
// worker: the file is read back a piece at a time, never whole into memory.
// The bytes go to the unfinished installer's name; only a whole installer
// answered with status 200, within its size and time bounds, whose signature
// verifies is then given the installer's own name. A failed, refused, too
// large, stalled, cut-short, unverified or abandoned download leaves no file
// behind, and one whose program ends midway leaves only the unfinished name,
// which the next start removes: nothing half-fetched or unchecked is ever
// found under the installer's name.
class InstallerDownload : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Failed,      // not fetched whole (or given up on)
    Unverified,  // fetched, but the signature is missing or does not verify
    Verified,
  };

  // `offered_version` is the version the site offered, which the signature
  // must name. `cancel`, when raised, abandons a download in progress.
  InstallerDownload(std::shared_ptr<platform::HttpClient> http, UpdateSettings settings, QString offered_version = {},
                    platform::CancelFlag cancel = {}, QObject* parent = nullptr);

  // Deletes `file_name`, fills its unfinished name from `link`, checks it and
  // renames it to `file_name`. True when the installer is verified and in
  // place. A folder the file cannot be created in, or a `file_name` that
  // cannot be deleted, is a failure like any other. Blocks until done.
  bool run(const QString& link, const QString& file_name);
  // The same on a worker: returns at once; `finished` tells the outcome.
  void start(const QString& link, const QString& file_name);
  // The agent gives up on the download: it stops within a moment, deletes
  // its file and `finished` reports a failure.
  void cancel();
  Outcome outcome() const { return outcome_; }

 signals:
  // The share received, 0 to 100, when the reply declares its length.
  void progress_changed(int percent);
  void finished(bool verified);

 private:
  // The whole download and check; touches nothing of this object, so a
  // worker may run it after the object is gone.
  static Outcome fetch(platform::HttpClient& http, const UpdateSettings& settings, const QString& offered_version,
                       const platform::CancelFlag& abandon, const platform::CancelFlag& stop, const QString& link,
                       const QString& file_name, const std::function<void(int)>& report);

  std::shared_ptr<platform::HttpClient> http_;
  UpdateSettings settings_;
  QString offered_version_;
  platform::CancelFlag abandon_;
  // Raised by cancel(); the agent's own way out.
  platform::CancelFlag stop_ = std::make_shared<std::atomic<bool>>(false);
  Outcome outcome_ = Outcome::Failed;
};

}  // namespace services
