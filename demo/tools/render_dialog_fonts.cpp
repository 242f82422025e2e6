// Renders the main window (its data page and its tile page), the login dialog
// and the scan dialog, standardised to the desktop's font as the program does
// it and in the program's skins, to PNG files, so that they can be checked at
// several desktop font sizes (the users dialogs: velmaro_render_users_dialogs):
//   xvfb-run -a velmaro_render_dialog_fonts [output folder]
//   QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144 xvfb-run -a velmaro_render_dialog_fonts [output folder]
// (the second draws the desktop's font at 144 dots per inch). Writes
// main.png, tiles.png, login.png and scan.png (into /tmp unless told) and
// prints the font each window was given.
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/signin/logowanie_dlg.h"
#include "app/skins.h"
#include "data/memtable/memtable.h"
#include "data/options/options.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "scanning/scanner_service_client.h"
#include "scanning/ui/aztec_dlg.h"

namespace {

bool save(QWidget& dialog, const QString& path) {
  dialog.show();
  QApplication::processEvents();
  if (!dialog.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s: %dx%d, %s %d px\n", qPrintable(path), dialog.width(), dialog.height(),
              qPrintable(dialog.font().family()), QFontInfo(dialog.font()).pixelSize());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
  register_program_skins();
  apply_application_skin(app);
  const SystemDialogFont desktop = ReadSystemDialogFont();
  std::printf("desktop font: %s %d px\n", qPrintable(desktop.face), -desktop.height);

  bool ok = true;
  QTemporaryDir dir;
  platform::set_program_dir(dir.path());
  store::StoreKeys keys;
  keys.quote_store_key = QStringLiteral("demo-quote-key");
  keys.options_store_key = QStringLiteral("demo-options-key");
  keys.admin_password_hash = store::password_hash(QStringLiteral("admin"));
  // The main window sets the font adjustment every later dialog is standardised with.
  TMainForm main_form(std::make_unique<store::StoreSet>(dir.path(), keys, [](const QString& text) {
    std::fprintf(stderr, "warning: %s\n", qPrintable(text));
  }));
  main_form.show_warning = [](const QString& text) { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); };
  ok &= save(main_form, out.filePath(QStringLiteral("main.png")));
  main_form.findChild<QTabWidget*>("pg1")->setCurrentWidget(main_form.findChild<QWidget*>("tab_opc"));
  ok &= save(main_form, out.filePath(QStringLiteral("tiles.png")));
  main_form.close_program();
  {
    Tlogowanie_dlg dialog(QDir(dir.path()).filePath(QStringLiteral("opcje.ini")));
    dialog.cx_user->setText(QStringLiteral("Admin"));
    dialog.cx_pass->setText(QStringLiteral("tajne"));
    ok &= save(dialog, out.filePath(QStringLiteral("login.png")));
  }
  {
    scanning::ScannerServiceClient client(std::make_shared<platform::CurlHttpClient>(), {});  // sends nothing
    Options opc;
    OptionsStoreAccess access;
    access.find_opc = [] { return std::optional<OptionsRow>(OptionsRow{1, QStringLiteral("opc"), QStringLiteral("{}")}); };
    opc.wczytaj_opc(access);
    MemTable tt;
    Taztec_dlg dialog(client, opc, tt, dialog_font_rule());
    dialog.show_information = [](const QString& text) { std::fprintf(stderr, "information: %s\n", qPrintable(text)); };
    // As the agent sees it while the phone is awaited.
    dialog.pnl_wait->show();
    dialog.dx_wait->show();
    ok &= save(dialog, out.filePath(QStringLiteral("scan.png")));
  }
  return ok ? 0 : 1;
}
