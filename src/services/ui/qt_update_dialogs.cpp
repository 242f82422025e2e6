/*
 * Implements the update check's dialogs with Qt widgets. The notice and the download dialog are
 * each built on the stack, run modally over parent_ and are gone when exec returns. A warning goes
 * to warn_ when one was given, and to a plain warning box otherwise.
 */
#include "services/ui/qt_update_dialogs.h"

#include <QMessageBox>

#include "services/ui/akt_download_dlg.h"
#include "services/ui/upd_dlg.h"

namespace services {

QtUpdateDialogs::QtUpdateDialogs(QWidget* parent, platform::DialogFontRule standardise_font,
                                 std::function<void(const QString&)> warn)
    : parent_(parent), standardise_font_(std::move(standardise_font)), warn_(std::move(warn)) {}

void QtUpdateDialogs::show_notice(const QString& change_list) {
  Tupd_dlg notice(standardise_font_, parent_);
  notice.add_change_list(change_list);
  notice.exec();
}

void QtUpdateDialogs::run_download(InstallerDownload& download, const QString& link, const QString& file_name) {
  Takt_download_dlg dialog(download, parent_);
  dialog.file_name = file_name;
  dialog.link = link;
  dialog.exec();
}

void QtUpdateDialogs::show_warning(const QString& text) {
  if (warn_) {
    warn_(text);
    return;
  }
  // parent_ is a QPointer, so if the main window is destroyed the box opens without a parent.
  QMessageBox::warning(parent_, QStringLiteral("Velmaro"), text);
}

}  // namespace services
