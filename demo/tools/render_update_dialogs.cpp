// Renders the update notice and the download dialog to PNG files, so that
// their look can be checked without an update site:
//   xvfb-run velmaro_render_update_dialogs [output folder]
// Writes update_notice.png and update_download.png (into /tmp unless told).
#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>

#include "app/font_standardisation.h"
#include "platform/http_client.h"
#include "services/installer_download.h"
#include "services/ui/akt_download_dlg.h"
#include "services/ui/upd_dlg.h"

namespace {

bool save(QWidget& dialog, const QString& path) {
  dialog.show();
  QApplication::processEvents();
  if (!dialog.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));

  bool ok = true;
  {
    Tupd_dlg notice([](QWidget* w) { StandardizeFormFont(w); });
    notice.add_change_list(
        QStringLiteral("<p><b>Wersja 2.0.0.0</b></p><ul><li>Nowe kalkulatory dwóch towarzystw.</li>"
                       "<li>Poprawiono błąd odczytu składki przy zmianie wariantu.</li>"
                       "<li>Szybsze dopasowanie pojazdów w katalogach.</li></ul>"
                       "<p><img src=\"file:///etc/hostname\"> <a href=\"http://example.invalid/\">szczegóły</a></p>"));
    ok &= save(notice, out.filePath(QStringLiteral("update_notice.png")));
  }
  {
    platform::CurlHttpClient http;
    services::InstallerDownload download(http, {});
    Takt_download_dlg dialog(download);
    dialog.Timer1->blockSignals(true);  // drawn only: nothing is fetched
    dialog.progress_bar->setValue(25);
    ok &= save(dialog, out.filePath(QStringLiteral("update_download.png")));
  }
  return ok ? 0 : 1;
}
