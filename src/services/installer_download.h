#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/http_client.h"
#include "services/update_settings.h"

namespace services {

// Fetches the offered installer into a file and its detached signature into
// memory. Only a whole installer answered with status 200 stays on disk: a
// failed, refused, stalled, cut-short or abandoned download leaves no file
// behind, so nothing half-fetched can ever be started.
class InstallerDownload : public QObject {
  Q_OBJECT
 public:
  // `cancel`, when raised, abandons a download in progress.
  InstallerDownload(std::shared_ptr<platform::HttpClient> http, UpdateSettings settings,
                    platform::CancelFlag cancel = {}, QObject* parent = nullptr);

  // Creates `file_name` anew (an old file of that name is deleted first) and
  // fills it from `link`. True when the installer is complete. A folder the
  // file cannot be created in is a failure like any other. Blocks until done.
  bool run(const QString& link, const QString& file_name);
  // The same on a worker: returns at once; `finished` tells the outcome.
  void start(const QString& link, const QString& file_name);
  // The signature served beside the installer; empty when there was none.
  const QByteArray& signature() const { return signature_; }

 signals:
  // The share received, 0 to 100, when the reply declares its length.
  void progress_changed(int percent);
  void finished(bool complete);

 private:
  struct Outcome {
    bool complete = false;
    QByteArray signature;
  };
  // The whole download; touches nothing of this object, so a worker may run
  // it after the object is gone.
  static Outcome fetch(platform::HttpClient& http, const UpdateSettings& settings, const platform::CancelFlag& cancel,
                       const QString& link, const QString& file_name, const std::function<void(int)>& report);

  std::shared_ptr<platform::HttpClient> http_;
  UpdateSettings settings_;
  platform::CancelFlag cancel_;
  QByteArray signature_;
};

}  // namespace services
