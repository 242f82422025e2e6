#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include "services/update_settings.h"

namespace platform {
class HttpClient;
}

namespace services {

// Fetches the offered installer into a file and its detached signature into
// memory. Only a whole installer answered with status 200 stays on disk: a
// failed, refused, stalled or cut-short download leaves no file behind, so
// nothing half-fetched can ever be started.
class InstallerDownload : public QObject {
  Q_OBJECT
 public:
  InstallerDownload(platform::HttpClient& http, UpdateSettings settings, QObject* parent = nullptr);

  // Creates `file_name` anew (an old file of that name is deleted first) and
  // fills it from `link`. True when the installer is complete. A folder the
  // file cannot be created in is a failure like any other.
  bool run(const QString& link, const QString& file_name);
  // The signature served beside the installer; empty when there was none.
  const QByteArray& signature() const { return signature_; }

 signals:
  // The share received, 0 to 100, when the reply declares its length.
  void progress_changed(int percent);

 private:
  bool fetch_installer(const QString& link, const QString& file_name);
  void fetch_signature(const QString& link);

  platform::HttpClient& http_;
  UpdateSettings settings_;
  QByteArray signature_;
};

}  // namespace services
