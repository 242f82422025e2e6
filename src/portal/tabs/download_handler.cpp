#include "portal/tabs/download_handler.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "portal/tabs/download_rules.h"

namespace portal {

DownloadHandler::DownloadHandler(QWebEngineProfile* profile, QWidget* dialog_parent, QObject* parent)
    : QObject(parent) {
  QPointer<QWidget> owner(dialog_parent);
  hooks_.choose_save_file = [owner](const QString& initial_path) {
    return QFileDialog::getSaveFileName(owner, QString(), initial_path, QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  hooks_.confirm = [owner](const QString& question) {
    return QMessageBox::question(owner, QStringLiteral("Velmaro"), question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  hooks_.set_caption = [owner](const QString& caption) {
    if (owner) owner->window()->setWindowTitle(caption);
  };
  if (profile) {
    connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadHandler::handle);
  }
}

void DownloadHandler::handle(QWebEngineDownloadRequest* download) {
  if (!download) return;
  if (!enabled_ || !hooks_.choose_save_file) {
    download->cancel();
    return;
  }
  const QString name = proposed_download_name(download->suggestedFileName());
  const QString folder = hooks_.initial_folder ? hooks_.initial_folder() : QString();
  const QString initial_path = folder.isEmpty() ? name : QDir(folder).filePath(name);

  // The dialogs run nested event loops; the request may be gone afterwards.
  QPointer<QWebEngineDownloadRequest> guard(download);
  const QString chosen = hooks_.choose_save_file(initial_path);
  if (!guard) return;
  if (chosen.isEmpty()) {
    download->cancel();
    return;
  }
  const QFileInfo target(chosen);
  if (target.exists()) {
    const bool overwrite = hooks_.confirm && hooks_.confirm(overwrite_question(chosen));
    if (!guard) return;
    if (!overwrite) {
      download->cancel();
      return;
    }
  }
  if (hooks_.set_initial_folder) hooks_.set_initial_folder(target.absolutePath());
  download->setDownloadDirectory(target.absolutePath());
  download->setDownloadFileName(target.fileName());
  follow_progress(download);
  download->accept();
}

void DownloadHandler::follow_progress(QWebEngineDownloadRequest* download) {
  QPointer<QWebEngineDownloadRequest> guard(download);
  auto update = [this, guard] {
    if (!guard || !hooks_.set_caption) return;
    hooks_.set_caption(download_caption(guard->isFinished(), guard->receivedBytes(), guard->totalBytes()));
  };
  connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, update);
  connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this, update);
  connect(download, &QWebEngineDownloadRequest::stateChanged, this, update);
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, update);
}

}  // namespace portal
