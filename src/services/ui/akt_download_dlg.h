#pragma once
#include <QDialog>
#include <QString>

class QProgressBar;
class QShowEvent;
class QTimer;

namespace services {
class InstallerDownload;
}

// "Pobieranie aktualizacji": fetches the installer while showing how far it
// has come, then closes itself. It has no buttons and cannot be closed by the
// agent: the download ends by itself, by success or by its time limits.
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

  // Escape and the close box do nothing here.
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
