// Renders the quote grid with a filled-in quote to a PNG, offscreen, so the
// look of the grid can be checked without a desktop:
//   QT_QPA_PLATFORM=offscreen velmaro_render_quote_grid [out.png [focused row]]
// The focused row is an index of the grid's rows (13, "Numer rejestracyjny",
// unless told).
#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include <QVBoxLayout>

#include "app/font_standardisation.h"
#include "app/skins.h"
#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "quote/ui/quote_grid.h"
#include "quote/quote_record.h"
#include "quote/quote_record_init.h"
#include "platform/ui/dialog_font.h"
#include "render_support.h"

int main(int argc, char** argv) {
  draw_offscreen_without_display();
  QApplication app(argc, argv);
  // As in the program: its skin and font adjustment.
  register_program_skins();
  apply_application_skin(app);
  set_font_height_adjustment(3);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/quote_grid.png");

  QTemporaryDir dir;
  auto db = store::Store::connect(*store::CreateDaneModel(), {dir.filePath("tu_dane_u.db"), {}, false, {}});
  if (!db || !db->create_missing_tables()) {
    std::fprintf(stderr, "cannot create the quote store\n");
    return 1;
  }
  MemTable tt;
  QString error;
  if (!quote::create_tt(db.get(), tt, [&](const QString& text) { error = text; })) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const int r = quote::kQuoteRow;
  tt.set_value(r, u"nazwisko", QStringLiteral("Kowalski"));
  tt.set_value(r, u"imie", QStringLiteral("Jan"));
  tt.set_value(r, u"kod", QStringLiteral("00-950"));
  tt.set_value(r, u"miasto", QStringLiteral("Łódź"));
  tt.set_value(r, u"pesel", QStringLiteral("80010112345"));
  tt.set_value(r, u"data_pj", QDate(2001, 5, 14));
  tt.set_value(r, u"data_od", QDate(2024, 3, 1));
  tt.set_value(r, u"rodzaj_poj", qint64(1));
  tt.set_value(r, u"nr_rej", QStringLiteral("WA12345"));
  tt.set_value(r, u"marka", QStringLiteral("ŠKODA"));
  tt.set_value(r, u"model", QStringLiteral("Octavia"));
  tt.set_value(r, u"rok_prod", qint64(2015));
  tt.set_value(r, u"data1_rej", QDate(2015, 6, 30));
  tt.set_value(r, u"paliwo", QStringLiteral("benzyna/gaz"));
  tt.set_value(r, u"pojemnosc", qint64(1395));
  tt.set_value(r, u"liczba_miejsc", qint64(5));
  tt.set_value(r, u"mockw", 110.0);
  tt.set_value(r, u"mockm", 150.0);
  tt.set_value(r, u"vin", QStringLiteral("TMBJJ7NE8F0123456"));
  tt.set_value(r, u"przebieg2", qint64(123456));
  tt.set_value(r, u"kier_prawa", true);
  tt.set_value(r, u"data_badan", QDate(2025, 2, 28));

  // The grid sits on the main window, which takes the program's dialog font.
  QWidget window;
  window.setFont(platform::designed_window_font());
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QuoteGrid(&tt, &window);
  layout->addWidget(grid);
  window.resize(520, 700);
  StandardizeFormFont(&window);
  window.show();
  grid->focus_row(argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 13);
  QApplication::processEvents();
  if (!window.grab().save(out)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}
