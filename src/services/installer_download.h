#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/http_client.h"
#include "services/update_settings.h"

namespace services {

// Fetches the offered installer into a file and its detached signature, and
// checks the signature against the file for the offered version, all on the
// worker: the file is read back a piece at a time, never whole into memory.
// Only a whole installer answered with status 200, within its size and time
// bounds, whose signature verifies stays on disk: a failed, refused, too
// large, stalled, cut-short, unverified or abandoned download leaves no file
// behind, so nothing half-fetched or unchecked can ever be started.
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

  // Creates `file_name` anew (an old file of that name is deleted first),
  // fills it from `link` and checks it. True when the installer is verified.
  // A folder the file cannot be created in is a failure like any other.
  // Blocks until done.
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
