// Renders the invoice list and one invoice, fetched from an application
// server, to PNG files, and writes that invoice as PDF too, so their look can
// be checked without signing in:
//   velmaro_render_invoices <host:port> <authority.pem> [out folder [row]]
// (defaults: /tmp, row 0). With `./run`'s demo server:
//   velmaro_render_invoices 127.0.0.1:8767 demo-home/certs/ca.pem
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <optional>

#include "app/font_standardisation.h"
#include "app/skins.h"
#include "platform/http_client.h"
#include "platform/decimal_digits.h"
#include "services/app_server_client.h"
#include "services/ui/druk_dlg.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/wait_cursor_feedback.h"
#include "render_support.h"

int main(int argc, char** argv) {
  draw_offscreen_without_display();
  QApplication app(argc, argv);
  // As in the program: its skin, its dialog font and the font adjustment
  // the main window sets.
  register_program_skins();
  apply_application_skin(app);
  set_font_height_adjustment(3);
  const services::DialogFonts fonts{dialog_font_rule(), [](double factor) { set_form_scale(factor); }};
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: velmaro_render_invoices <host:port> <authority.pem> [out folder [row]]\n");
    return 2;
  }
  const QString out = args.size() > 3 ? args.at(3) : QStringLiteral("/tmp");
  const int row = args.size() > 4 ? platform::strict_int(args.at(4)).value_or(0) : 0;

  services::AppServerSettings settings;
  settings.host = args.at(1);
  settings.ca_file = args.at(2);
  platform::CurlHttpClient http;
  services::WaitCursorFeedback feedback(
      [](const QString& text) { std::fprintf(stderr, "notice: %s\n", qPrintable(text)); });
  services::AppServerClient server(http, settings, feedback);

  Tfakt_online_dlg list(server, QStringLiteral("DEMO000001"), fonts);
  list.show();
  QApplication::processEvents();
  const QString list_file = QDir(out).filePath(QStringLiteral("faktury.png"));
  if (!list.grab().save(list_file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(list_file));
    return 1;
  }
  std::printf("%s: %d invoices\n", qPrintable(list_file), list.tt.is_open() ? list.tt.row_count() : 0);
  if (!list.tt.is_open() || row < 0 || row >= list.tt.row_count()) return 0;

  Tdruk_dlg view(0, list.tt, row, fonts);
  view.show();
  QApplication::processEvents();
  const QString view_file = QDir(out).filePath(QStringLiteral("faktura.png"));
  if (!view.grab().save(view_file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(view_file));
    return 1;
  }
  std::printf("%s: %d pages\n", qPrintable(view_file), view.document().pageCount());
  const QString pdf_file = QDir(out).filePath(QStringLiteral("faktura.pdf"));
  view.show_warning = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
  if (!view.exp_pdf(pdf_file)) return 1;
  std::printf("%s\n", qPrintable(pdf_file));
  return 0;
}
