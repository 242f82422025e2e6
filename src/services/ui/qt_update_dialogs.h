#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ui/dialog_font.h"
#include "services/update_check.h"

namespace services {

// The update check's dialogs as the agent sees them: the notice and the
// download dialog, both modal over the main window, and the warning box.
class QtUpdateDialogs : public UpdateDialogs {
 public:
  // `standardise_font` is the shell's dialog font rule; `warn` shows a warning
  // box (the main window's own, so that its tests can watch it).
  QtUpdateDialogs(QWidget* parent, platform::DialogFontRule standardise_font,
                  std::function<void(const QString&)> warn);

  void show_notice(const QString& change_list) override;
  void run_download(InstallerDownload& download, const QString& link, const QString& file_name) override;
  void show_warning(const QString& text) override;

 private:
  QPointer<QWidget> parent_;
  platform::DialogFontRule standardise_font_;
  std::function<void(const QString&)> warn_;
};

}  // namespace services
