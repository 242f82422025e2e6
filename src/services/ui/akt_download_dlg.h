#pragma once
#include <QDialog>
#include <QString>

class QProgressBar;
class QShowEvent;
class QTimer;

namespace services {
class InstallerDownload;
}

// "Pobieranie aktualizacji": fetches and checks the installer while showing
// how far it has come, then closes itself. It has no buttons; its close box
// and Escape stop the download, which then ends as a failed one.
class Takt_download_dlg : public QDialog {
  Q_OBJECT
 public:
  Takt_download_dlg(services::InstallerDownload& download, QWidget* parent = nullptr);

  // The download dialog holds no state that anyone reads back: the caller
  // looks at the file.
  bool ok = false;
  QString file_name;
  QString link;

  QProgressBar* progress_bar = nullptr;
  QTimer* Timer1 = nullptr;

  // Escape and the close box: the download stops and the dialog closes.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void Timer1Timer();
  void HttpWork(int percent);

  services::InstallerDownload& download_;
  bool started_ = false;
  bool finished_ = false;
};
