#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

namespace portal {

// Lets the agent save what a portal offers for download: the save dialog with
// a proposed name, the program's own overwrite question (Qt would overwrite
// silently), the remembered folder, and the window caption following progress.
class DownloadHandler : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    // The save dialog; `initial_path` = folder + proposed name. Empty = cancelled.
    std::function<QString(const QString& initial_path)> choose_save_file;
    // A Yes/No question; true = Yes.
    std::function<bool(const QString& question)> confirm;
    // The dialog's initial folder, remembered across runs (option "dir").
    std::function<QString()> initial_folder;
    std::function<void(const QString& folder)> set_initial_folder;
    std::function<void(const QString& caption)> set_caption;
  };

  // Defaults: QFileDialog and QMessageBox over `dialog_parent`, the caption of
  // its window; no remembered folder.
  DownloadHandler(QWebEngineProfile* profile, QWidget* dialog_parent, QObject* parent = nullptr);

  Hooks& hooks() { return hooks_; }
  // While disabled (window closing) every download is refused without a dialog.
  void set_enabled(bool enabled) { enabled_ = enabled; }

  void handle(QWebEngineDownloadRequest* download);

 private:
  void follow_progress(QWebEngineDownloadRequest* download);

  Hooks hooks_;
  bool enabled_ = true;
};

}  // namespace portal
