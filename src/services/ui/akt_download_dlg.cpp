#include "services/ui/akt_download_dlg.h"

#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/dialog_font.h"
#include "services/installer_download.h"

Takt_download_dlg::Takt_download_dlg(services::InstallerDownload& download, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      download_(download) {
  setObjectName(QStringLiteral("Takt_download_dlg"));
  setWindowTitle(QStringLiteral("Pobieranie aktualizacji"));
  auto* layout = new QVBoxLayout(this);
  progress_bar = new QProgressBar(this);
  progress_bar->setObjectName(QStringLiteral("progress_bar"));
  progress_bar->setRange(0, 100);
  progress_bar->setValue(0);
  progress_bar->setFixedWidth(360);
  layout->addWidget(progress_bar);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Drawn in its designed font at its designed size: this dialog is never
  // standardised.
  platform::use_designed_font(this);

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &Takt_download_dlg::Timer1Timer);
  connect(&download_, &services::InstallerDownload::progress_changed, this, &Takt_download_dlg::HttpWork);
  connect(&download_, &services::InstallerDownload::finished, this, [this] {
    finished_ = true;
    accept();
  });
}

void Takt_download_dlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// The download starts once the dialog is on screen.
void Takt_download_dlg::FormShow() {
  if (!finished_) Timer1->start();
}

// The download runs on a worker; the dialog closes when it has ended.
void Takt_download_dlg::Timer1Timer() {
  Timer1->stop();
  if (finished_ || started_) return;
  started_ = true;
  download_.start(link, file_name);
}

void Takt_download_dlg::HttpWork(int percent) { progress_bar->setValue(percent); }

// Escape or the close box: the agent gives up on the update. A download not
// yet begun never begins; one under way is stopped, and the dialog closes
// once it has ended, so that its file is gone by then.
void Takt_download_dlg::reject() {
  if (finished_ || !started_) {
    Timer1->stop();
    finished_ = true;
    QDialog::reject();
    return;
  }
  download_.cancel();
}
