// Renders the main window's quote page as the agent meets it on a whole
// screen: maximised, with the demo catalogue's insurers in the insurer grid
// and a quote whose vehicle has a 17-character VIN, in the program's skin
// and dialog font. Draw it on a chosen screen and desktop font, e.g.
//   QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144 velmaro_render_quote_page
//     -platform offscreen:configfile=screen.json --catalogue demo/catalogue --out /tmp --vin TMBJJ7NE8L0123456
// (one line; the screen described as the README shows, a logical resolution
// above its base one for Qt's own scaling).
// Writes quote_page_editor.png (the VIN's editor open), quote_page.png (the
// VIN shown in its cell, the editor on the first row) and badges.png (every
// insurer's logo at its own size) into the output folder, and prints the
// VIN's width against its cell's text room.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <cstdio>

#include "app/main_form.h"
#include "app/skins.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "portal/insurers/ui/insurer_list_logo.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_record.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/quote_grid_model.h"
#include "render_support.h"

namespace {

void fill_quote(memtable::MemTable& tt, const QString& vin) {
  const int r = quote::kQuoteRow;
  tt.set_value(r, u"nazwisko", QStringLiteral("Kowalski"));
  tt.set_value(r, u"imie", QStringLiteral("Jan"));
  tt.set_value(r, u"kod", QStringLiteral("00-950"));
  tt.set_value(r, u"miasto", QStringLiteral("Łódź"));
  tt.set_value(r, u"pesel", QStringLiteral("80010112345"));
  tt.set_value(r, u"data_pj", QDate(2001, 5, 14));
  tt.set_value(r, u"data_od", QDate(2025, 3, 1));
  tt.set_value(r, u"rodzaj_poj", qint64(1));
  tt.set_value(r, u"nr_rej", QStringLiteral("WA12345"));
  tt.set_value(r, u"marka", QStringLiteral("SKODA"));
  tt.set_value(r, u"model", QStringLiteral("Octavia"));
  tt.set_value(r, u"rok_prod", qint64(2020));
  tt.set_value(r, u"data1_rej", QDate(2020, 6, 30));
  tt.set_value(r, u"paliwo", QStringLiteral("benzyna"));
  tt.set_value(r, u"pojemnosc", qint64(1498));
  tt.set_value(r, u"liczba_miejsc", qint64(5));
  tt.set_value(r, u"mockw", 110.0);
  tt.set_value(r, u"mockm", 150.0);
  tt.set_value(r, u"vin", vin);
  tt.set_value(r, u"przebieg2", qint64(123456));
  tt.set_value(r, u"data_badan", QDate(2026, 2, 28));
}

// Turns the event loop until `done` holds, for at most `ms` milliseconds.
template <typename Done>
bool turn_until(Done done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// The catalogue's logos one under another, each at its own size.
bool save_badges(const std::vector<portal::CatalogueEntry>& entries, const QString& path) {
  QImage sheet(portal::kLogoWidth + 8, static_cast<int>(entries.size()) * (portal::kLogoHeight + 4) + 4,
               QImage::Format_RGB32);
  sheet.fill(Qt::darkGray);
  QPainter painter(&sheet);
  int y = 4;
  for (const portal::CatalogueEntry& entry : entries) {
    painter.drawImage(4, y, QImage::fromData(entry.logo, "PNG"));
    y += portal::kLogoHeight + 4;
  }
  painter.end();
  if (!sheet.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool save(QWidget& window, const QString& path) {
  QApplication::processEvents();
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s: %dx%d\n", qPrintable(path), window.width(), window.height());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  draw_offscreen_without_display();
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOption({QStringLiteral("catalogue"), QStringLiteral("the demo catalogue's folder"), QStringLiteral("dir"),
                    QStringLiteral("demo/catalogue")});
  parser.addOption(
      {QStringLiteral("out"), QStringLiteral("output folder"), QStringLiteral("dir"), QStringLiteral("/tmp")});
  parser.addOption({QStringLiteral("vin"), QStringLiteral("the VIN typed"), QStringLiteral("vin"),
                    QStringLiteral("TMBJJ7NE8L0123456")});
  parser.process(app);
  register_program_skins();
  apply_application_skin(app);
  const QDir out(parser.value(QStringLiteral("out")));

  QTemporaryDir dir;
  platform::set_program_dir(dir.path());
  QString error;
  auto entries = portal::read_catalogue(parser.value(QStringLiteral("catalogue")),
                                        QStringLiteral("http://127.0.0.1:8765"), &error);
  if (!entries) {
    std::fprintf(stderr, "catalogue: %s\n", qPrintable(error));
    return 1;
  }
  portal::draw_missing_logos(*entries);
  if (!portal::write_catalogue(*entries, dir.filePath(QStringLiteral("serwery.db")), &error)) {
    std::fprintf(stderr, "catalogue: %s\n", qPrintable(error));
    return 1;
  }

  bool ok = save_badges(*entries, out.filePath(QStringLiteral("badges.png")));

  store::StoreKeys keys;
  keys.quote_store_key = QStringLiteral("demo-quote-key");
  keys.options_store_key = QStringLiteral("demo-options-key");
  keys.admin_password_hash = store::password_hash(QStringLiteral("admin"));
  const auto warn = [](const QString& text) { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); };
  TMainForm window(std::make_unique<store::StoreSet>(dir.path(), keys, warn));
  window.show_warning = warn;
  if (!window.stores().open_catalogue()) return 1;
  window.showMaximized();
  if (!turn_until([&] { return window.width_split_page_width() > 0; }, 5000)) {
    std::fprintf(stderr, "the width split did not run\n");
    return 1;
  }
  fill_quote(window.quote_record(), parser.value(QStringLiteral("vin")));
  QuoteGrid* grid = window.quote_grid();
  const int vin_row = quote::quote_grid_row_of_column(u"vin");
  grid->focus_row(vin_row);
  grid->scrollTo(grid->grid_model()->index(vin_row, QuoteGridModel::kValueColumn));
  ok &= save(window, out.filePath(QStringLiteral("quote_page_editor.png")));
  grid->focus_row(quote::quote_grid_row_of_column(u"nazwisko"));
  grid->scrollTo(grid->grid_model()->index(vin_row, QuoteGridModel::kValueColumn));
  ok &= save(window, out.filePath(QStringLiteral("quote_page.png")));

  const QScreen* screen = window.screen();
  const QModelIndex vin_cell = grid->grid_model()->index(vin_row, QuoteGridModel::kValueColumn);
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  std::printf(
      "screen %dx%d at %.0f dpi, ratio %.2f; grid font %d px; caption column %d, value column %d; "
      "VIN %d px wide, its cell's text room %d px\n",
      screen->geometry().width(), screen->geometry().height(), screen->logicalDotsPerInchY(),
      screen->devicePixelRatio(), QFontInfo(grid->font()).pixelSize(), grid->columnWidth(0), grid->columnWidth(1),
      QFontMetrics(grid->font()).horizontalAdvance(vin_cell.data().toString()),
      grid->visualRect(vin_cell).width() - 2 * margin);
  window.close_program();
  return ok ? 0 : 1;
}
