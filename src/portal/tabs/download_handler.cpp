/*
 * Takes each web download at once into a private temporary folder, asks the agent for a target
 * through dialogs that return immediately, and copies the finished file there. handle creates the
 * one Pending record. on_chosen and on_overwrite_answer settle its target. decide and on_finished
 * both lead to deliver, which runs once the target is set and the download has finished, whichever
 * happens second. A serial number ties every callback to its Pending, so an answer for an
 * abandoned or earlier download is ignored. abandon cancels the download and closes any open
 * dialog, and dropping the Pending removes its temporary folder.
 */
#include "portal/tabs/download_handler.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "data/text_routines.h"
#include "platform/app_paths.h"
#include "portal/tabs/download_rules.h"

namespace portal {

namespace {

// Messages below info level, such as the refusal logged in handle, stay off unless this category
// is enabled.
Q_LOGGING_CATEGORY(lcDownloads, "velmaro.pages", QtInfoMsg)

// Copies `from` into `to` through a file written aside and put in place at
// the end, so an existing file is replaced whole or not at all.
bool copy_into(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return false;
  char buffer[64 * 1024];
  for (;;) {
    const qint64 n = source.read(buffer, sizeof buffer);
    // A short read is normal and only a negative count means failure; cancelWriting leaves an
    // existing target file as it was.
    if (n < 0) {
      target.cancelWriting();
      return false;
    }
    if (n == 0) break;
    if (target.write(buffer, n) != n) {
      target.cancelWriting();
      return false;
    }
  }
  // Only commit puts the written copy in place of the target; a failed commit also leaves the old
  // file untouched.
  return target.commit();
}

}  // namespace

struct DownloadHandler::Pending {
  // Numbered from 1 through next_serial_; callbacks carry this number instead of a pointer to the
  // record.
  quint64 serial = 0;
  QPointer<QWebEngineDownloadRequest> download;
  std::unique_ptr<QTemporaryDir> folder;  // where the download lands meanwhile (owner-only)
  QPointer<QObject> dialog;               // the dialog now asking the agent
  QString target;                         // the agent's choice; empty while undecided
};

DownloadHandler::DownloadHandler(QWebEngineProfile* profile, QWidget* dialog_parent, QObject* parent)
    : QObject(parent) {
  // Guarded, so the default hooks still work after the widget is gone: dialogs then open without a
  // parent and the caption is skipped.
  QPointer<QWidget> owner(dialog_parent);
  hooks_.choose_save_file = [owner](const QString& initial_path, ChosenFile done) -> QObject* {
    auto* dialog = new QFileDialog(owner, QString(), initial_path);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // An accepted dialog with a selection reports its first file; a rejection or an empty
    // selection reports an empty path, meaning cancelled.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done](int result) {
      const QStringList files = dialog->selectedFiles();
      done(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();  // window-modal, returns at once
    return dialog;
  };
  hooks_.confirm = [owner](const QString& question, Answer done) -> QObject* {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Velmaro"), question,
                                QMessageBox::Yes | QMessageBox::No, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [done](int result) { done(result == QMessageBox::Yes); });
    box->open();
    return box;
  };
  hooks_.set_caption = [owner](const QString& caption) {
    if (owner) owner->window()->setWindowTitle(caption);
  };
  hooks_.report_failure = [owner](const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmaro"), text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  };
  if (profile) {
    connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadHandler::handle);
  }
}

DownloadHandler::~DownloadHandler() {
  // The hooks may point into objects already gone: nothing is told any more.
  hooks_ = {};
  // With the hooks emptied, abandoning still cancels a waiting download and closes its dialog but
  // leaves the caption alone.
  abandon();
}

void DownloadHandler::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) abandon();
}

void DownloadHandler::handle(QWebEngineDownloadRequest* download) {
  if (!download) return;
  // Without a save hook the agent cannot be asked, so the download is refused just as while
  // disabled.
  if (!enabled_ || !hooks_.choose_save_file) {
    download->cancel();
    return;
  }
  if (pending_) {
    qCDebug(lcDownloads) << "download refused: another one waits for the agent";
    download->cancel();
    return;
  }
  // Qt replaces the XXXXXX with a unique suffix; if no folder can be made, the download is
  // refused.
  auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmaro-pobieranie-XXXXXX"));
  if (!folder->isValid()) {
    download->cancel();
    return;
  }
  // An empty or fallback-style suggestion becomes a fixed name, then any folder parts are
  // stripped, so the file always lands directly in the temporary folder.
  const QString name = download_file_name(proposed_download_name(download->suggestedFileName()));
  pending_ = std::make_unique<Pending>();
  pending_->serial = ++next_serial_;
  pending_->download = download;
  pending_->folder = std::move(folder);
  // Copied out because a lambda must not read pending_, which may already belong to a later
  // download.
  const quint64 serial = pending_->serial;

  // Set before accept, so the file is written into the temporary folder under the sanitised name.
  download->setDownloadDirectory(pending_->folder->path());
  download->setDownloadFileName(name);
  follow_progress(download);
  // Connected before accept, so even a download that finishes very quickly reaches on_finished.
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, serial] { on_finished(serial); });
  download->accept();

  const QString remembered = hooks_.initial_folder ? hooks_.initial_folder() : QString();
  // The remembered folder comes first, then documents, then home; a candidate equal to the program
  // folder is passed over.
  const QString folder_shown =
      save_dialog_folder(remembered, get_documents_dir(), QDir::homePath(), platform::program_dir());
  QPointer<DownloadHandler> self(this);
  QObject* dialog = hooks_.choose_save_file(QDir(folder_shown).filePath(name), [self, serial](const QString& chosen) {
    if (self) self->on_chosen(serial, chosen);
  });
  // A hook may answer before it returns, leaving pending_ settled or gone; the dialog is kept only
  // while this same download is still undecided, so that abandon can close it.
  if (pending_ && pending_->serial == serial && pending_->target.isEmpty()) pending_->dialog = dialog;
}

void DownloadHandler::on_chosen(quint64 serial, const QString& chosen) {
  // Acts only while this exact download is still waiting and undecided, so a repeated or late
  // answer cannot decide twice.
  if (!pending_ || pending_->serial != serial || !pending_->target.isEmpty()) return;
  // The dialog has answered, so abandon must no longer close it.
  pending_->dialog = nullptr;
  if (chosen.isEmpty()) {
    abandon();
    return;
  }
  // Without a confirm hook, an existing file is overwritten without asking.
  if (QFileInfo::exists(chosen) && hooks_.confirm) {
    QPointer<DownloadHandler> self(this);
    QObject* box = hooks_.confirm(overwrite_question(chosen), [self, serial, chosen](bool yes) {
      if (self) self->on_overwrite_answer(serial, chosen, yes);
    });
    if (pending_ && pending_->serial == serial && pending_->target.isEmpty()) pending_->dialog = box;
    return;
  }
  decide(chosen);
}

void DownloadHandler::on_overwrite_answer(quint64 serial, const QString& chosen, bool yes) {
  if (!pending_ || pending_->serial != serial || !pending_->target.isEmpty()) return;
  pending_->dialog = nullptr;
  if (!yes) {
    abandon();
    return;
  }
  decide(chosen);
}

void DownloadHandler::decide(const QString& chosen) {
  // Once the target is set, every later answer for this serial is ignored.
  pending_->target = chosen;
  if (hooks_.set_initial_folder) hooks_.set_initial_folder(QFileInfo(chosen).absolutePath());
  // A download that has already finished, or whose request object is gone, is delivered now;
  // otherwise on_finished delivers it.
  if (!pending_->download || pending_->download->isFinished()) deliver();
}

void DownloadHandler::on_finished(quint64 serial) {
  if (!pending_ || pending_->serial != serial) return;
  // Until the agent has chosen, the finished download waits in its folder.
  if (!pending_->target.isEmpty()) deliver();
}

void DownloadHandler::deliver() {
  // Taking pending_ ends the wait whatever follows; the temporary folder is removed when done goes
  // out of scope, after the copy.
  const std::unique_ptr<Pending> done = std::move(pending_);
  QWebEngineDownloadRequest* download = done->download;
  // A failed or cancelled download, or one whose request object is gone, is dropped without a
  // message.
  if (!download || download->state() != QWebEngineDownloadRequest::DownloadCompleted) return;
  const QString from = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
  if (!copy_into(from, done->target) && hooks_.report_failure) hooks_.report_failure(save_failed_text(done->target));
}

void DownloadHandler::abandon() {
  if (!pending_) return;
  const std::unique_ptr<Pending> gone = std::move(pending_);
  if (gone->download) {
    // Disconnected first, so the cancellation's signals reach neither on_finished nor the caption
    // updater.
    disconnect(gone->download, nullptr, this, nullptr);
    if (!gone->download->isFinished()) gone->download->cancel();
    // Resets the caption to the idle title, because the disconnected progress updater can no
    // longer do so.
    if (hooks_.set_caption) hooks_.set_caption(download_caption(true, 0, 0));
  }
  // Deleted later rather than at once; any answer it still gives finds no matching Pending.
  if (gone->dialog) gone->dialog->deleteLater();
}

void DownloadHandler::follow_progress(QWebEngineDownloadRequest* download) {
  QPointer<QWebEngineDownloadRequest> guard(download);
  // Each progress, total, state or finish signal rewrites the caption from the download's current
  // counts, and does nothing once the request object is gone.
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
