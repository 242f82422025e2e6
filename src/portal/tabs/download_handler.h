#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

namespace portal {

// Lets the agent save what a portal offers for download: the save dialog with
// a proposed name, the program's own overwrite question (Qt would overwrite
// silently), the remembered folder, and the window caption following progress.
//
// The dialogs never block the event loop: every other tab's script, probes
// and timers go on while the agent decides. Chromium wants a download taken
// or refused at once, so it is taken into a private temporary folder and
// moved to the chosen file once both the agent and the download are done;
// a cancelled dialog or a "No" removes it. One download at a time waits for
// the agent; another one requested meanwhile is refused.
class DownloadHandler : public QObject {
  Q_OBJECT
 public:
  using ChosenFile = std::function<void(const QString& chosen)>;  // empty = cancelled
  using Answer = std::function<void(bool yes)>;
  struct Hooks {
    // Opens the save dialog at `initial_path` (folder + proposed name) and
    // calls `done` once with the agent's choice. Returns the dialog (or
    // null), which is closed when the download is abandoned.
    std::function<QObject*(const QString& initial_path, ChosenFile done)> choose_save_file;
    // Asks a Yes/No question the same way; `done(true)` = Yes.
    std::function<QObject*(const QString& question, Answer done)> confirm;
    // The dialog's initial folder, remembered across runs (option "dir").
    std::function<QString()> initial_folder;
    std::function<void(const QString& folder)> set_initial_folder;
    std::function<void(const QString& caption)> set_caption;
    // The chosen file could not be written.
    std::function<void(const QString& text)> report_failure;
  };

  // Defaults: window-modal QFileDialog and QMessageBox over `dialog_parent`,
  // the caption of its window; no remembered folder.
  DownloadHandler(QWebEngineProfile* profile, QWidget* dialog_parent, QObject* parent = nullptr);
  ~DownloadHandler() override;

  Hooks& hooks() { return hooks_; }
  // While disabled (window closing) every download is refused without a
  // dialog, and one still waiting for the agent is abandoned.
  void set_enabled(bool enabled);
  // True while a download waits for the agent's decision or its own end.
  bool busy() const { return pending_ != nullptr; }

  void handle(QWebEngineDownloadRequest* download);

 private:
  struct Pending;

  void follow_progress(QWebEngineDownloadRequest* download);
  void on_chosen(quint64 serial, const QString& chosen);
  void on_overwrite_answer(quint64 serial, const QString& chosen, bool yes);
  void on_finished(quint64 serial);
  void decide(const QString& chosen);
  void deliver();
  void abandon();

  Hooks hooks_;
  bool enabled_ = true;
  std::unique_ptr<Pending> pending_;
  quint64 next_serial_ = 0;
};

}  // namespace portal
