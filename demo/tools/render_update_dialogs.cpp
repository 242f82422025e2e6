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
#include "app/skins.h"
#include "platform/http_client.h"
#include "services/installer_download.h"
#include "services/ui/akt_download_dlg.h"
#include "services/ui/upd_dlg.h"
#include "render_support.h"

int main(int argc, char** argv) {
  draw_offscreen_without_display();
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
  // As in the program: its skin, and the font adjustment the main window sets.
  register_program_skins();
  apply_application_skin(app);
  set_font_height_adjustment(3);

  bool ok = true;
  {
    Tupd_dlg notice(dialog_font_rule());
    notice.add_change_list(
        QStringLiteral("<p><b>Wersja 2.0.0.0</b></p><ul><li>Nowe kalkulatory dwóch towarzystw.</li>"
                       "<li>Poprawiono błąd odczytu składki przy zmianie wariantu.</li>"
                       "<li>Szybsze dopasowanie pojazdów w katalogach.</li></ul>"
                       "<p><img src=\"file:///etc/hostname\"> <a href=\"http://example.invalid/\">szczegóły</a></p>"));
    ok &= save_picture(notice, out.filePath(QStringLiteral("update_notice.png")));
  }
  {
    services::InstallerDownload download(std::make_shared<platform::CurlHttpClient>(), {});
    Takt_download_dlg dialog(download);
    dialog.Timer1->blockSignals(true);  // drawn only: nothing is fetched
    dialog.progress_bar->setValue(25);
    ok &= save_picture(dialog, out.filePath(QStringLiteral("update_download.png")));
  }
  return ok ? 0 : 1;
}
