// Renders the scanner sign-up and the device identifiers dialog to PNG files
// over options kept in memory, so that their look can be checked without a
// server:
//   xvfb-run velmaro_render_scanner_dialogs [output folder]
// Writes scanner_sign_up.png and scanner_identifiers.png (into /tmp unless told).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

#include "app/font_standardisation.h"
#include "app/skins.h"
#include "data/options/options.h"
#include "scanning/scanner_agreement_server.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "render_support.h"

namespace {

// Answers the tax number as the application server would.
struct DemoAgreementServer : scanning::ScannerAgreementServer {
  Answer nip() override { return {true, QStringLiteral("{\"nip\":\"5260250995\"}")}; }
  Answer aztec_umowa(const QDate&, const QString&, const QString&) override { return {true, {}}; }
};

}  // namespace

int main(int argc, char** argv) {
  draw_offscreen_without_display();
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
  // As in the program: its skin, and the font adjustment the main window sets.
  register_program_skins();
  apply_application_skin(app);
  set_font_height_adjustment(3);

  std::optional<OptionsRow> row = OptionsRow{1, QStringLiteral("opc"), QStringLiteral("{}")};
  OptionsStoreAccess access;
  access.find_opc = [&row] { return row; };
  access.update = [&row](const OptionsRow& r) {
    row = r;
    return true;
  };
  Options opc;
  opc.wczytaj_opc(access);
  opc.set_opc_str(QStringLiteral("aztec1_"), QStringLiteral("AB12CD34EF"));
  opc.set_opc_str(QStringLiteral("aztec2_"), QStringLiteral("XY98ZW76V"));

  bool ok = true;
  {
    DemoAgreementServer server;
    Taztec_skaner_umowa_dlg dialog(opc, server,
                                   {{QStringLiteral("Agencja Ubezpieczeniowa Demo"),
                                     QStringLiteral("ul. Przykładowa 1"), QStringLiteral("00-001 Warszawa")},
                                    QStringLiteral("Administrator")},
                                   QStringLiteral("regulaminy.example"));
    dialog.cx_akc1->setChecked(true);
    dialog.cx_email->setText(QStringLiteral("rodo@agencja-demo.pl"));
    ok &= save_picture(dialog, out.filePath(QStringLiteral("scanner_sign_up.png")), 3);
  }
  {
    Taztec_skaner_id_dlg dialog(opc, dialog_font_rule());
    ok &= save_picture(dialog, out.filePath(QStringLiteral("scanner_identifiers.png")), 3);
  }
  return ok ? 0 : 1;
}
