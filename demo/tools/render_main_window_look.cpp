// Draws what the agent sees of the main window on a real desktop: the page
// tabs, the tiles, a notice over the saved quotes and the update's failure
// warning over the window, each as the whole screen shows it. Run it on a display with a
// window manager, in the desktop's resolution of choice:
//   QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144 velmaro_render_main_window_look [output folder]
//   QT_SCALE_FACTOR=1.5 velmaro_render_main_window_look [output folder]
// Writes tabs.png, tab_bar.png, tiles.png, toast.png and warning.png (into
// /tmp unless told) and prints how the page tabs' icons stand out, where
// each thing is and which font it wears.
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/dialog_placement.h"
#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/skins.h"
#include "app/toast.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "quote/ui/saved_quotes_page.h"
#include "services/ui/qt_update_dialogs.h"
#include "services/update_settings.h"
#include "support/icon_ink.h"

namespace {

// Lets the window system and the window manager catch up for `ms`: a
// picture of the screen is only worth taking once they have drawn it.
void settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool save_screen(const QString& path) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap shot = screen->grabWindow(0);
  if (!shot.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

QString rect_text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4 (centre %5,%6)")
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .arg(r.x() + r.width() / 2.0)
      .arg(r.y() + r.height() / 2.0);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
  QDir().mkpath(out.path());
  register_program_skins();
  apply_application_skin(app);
  install_dialog_placement(app);
  const QScreen* screen = QGuiApplication::primaryScreen();
  std::printf("screen %dx%d, %.0f dpi, device pixel ratio %.2f\n", screen->geometry().width(),
              screen->geometry().height(), screen->logicalDotsPerInchY(), screen->devicePixelRatio());

  QTemporaryDir dir;
  platform::set_program_dir(dir.path());
  store::StoreKeys keys;
  keys.quote_store_key = QStringLiteral("demo-quote-key");
  keys.options_store_key = QStringLiteral("demo-options-key");
  keys.admin_password_hash = store::password_hash(QStringLiteral("admin"));
  TMainForm window(std::make_unique<store::StoreSet>(dir.path(), keys, [](const QString& text) {
    std::fprintf(stderr, "warning: %s\n", qPrintable(text));
  }));
  // As the program shows it: maximised, the update check left out.
  window.showMaximized();
  settle(1500);
  bool ok = true;

  auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pg1"));
  ok &= save_screen(out.filePath(QStringLiteral("tabs.png")));
  ok &= pages->tabBar()->grab().save(out.filePath(QStringLiteral("tab_bar.png")));
  // How each tab's icon stands out from its tab, the current one and the others.
  for (int current = 0; current < pages->count(); ++current) {
    QTabBar* tabs = pages->tabBar();
    pages->setCurrentIndex(current);
    settle(100);
    std::vector<QIcon> icons;
    for (int i = 0; i < tabs->count(); ++i) {
      icons.push_back(tabs->tabIcon(i));
      tabs->setTabIcon(i, test_support::blank_icon(tabs->iconSize()));
    }
    const QImage bare = tabs->grab().toImage();
    const qreal ratio = bare.devicePixelRatio();
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabIcon(i, icons[static_cast<size_t>(i)]);
    for (int i = 0; i < tabs->count(); ++i) {
      const QRect tab = tabs->tabRect(i);
      const QColor surface = test_support::middle_colour(
          bare.copy(QRect((QPointF(tab.topLeft()) * ratio).toPoint(), (QSizeF(tab.size()) * ratio).toSize())));
      const QImage icon =
          tabs->tabIcon(i).pixmap(tabs->iconSize(), ratio, QIcon::Normal, i == current ? QIcon::On : QIcon::Off).toImage();
      const test_support::IconInk ink = test_support::ink_over(icon, surface, 3.0);
      std::printf("tab %d%s on %s: half of the ink by %.2f:1 or more, %d of %d pixels at 3:1\n", i,
                  i == current ? " (current)" : "", qPrintable(surface.name()), ink.middle_contrast, ink.standing_out,
                  ink.solid);
    }
  }
  pages->setCurrentIndex(0);
  std::printf("tab bar %s, icons %dx%d\n", qPrintable(rect_text(QRect(pages->tabBar()->mapTo(&window, QPoint()),
                                                                       pages->tabBar()->size()))),
              pages->tabBar()->iconSize().width(), pages->tabBar()->iconSize().height());

  pages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tab_opc")));
  settle(300);
  ok &= save_screen(out.filePath(QStringLiteral("tiles.png")));
  pages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tab_save")));
  settle(300);
  window.toast()->show_message(QString(), QStringLiteral("Dane zostały zapisane."));
  settle(800);
  ok &= save_screen(out.filePath(QStringLiteral("toast.png")));
  const Toast* toast = window.toast();
  const QWidget* text = toast->findChildren<QWidget*>().last();
  std::printf("toast %s, text %s %d px\n", qPrintable(rect_text(QRect(toast->mapTo(&window, QPoint()), toast->size()))),
              qPrintable(QFontInfo(text->font()).family()), QFontInfo(text->font()).pixelSize());
  const SavedQuotesPage* saved = window.saved_quotes_page();
  const std::pair<const char*, const QWidget*> controls[] = {
      {"search field", saved->search_edit}, {"Szukaj", saved->search_button}, {"Wyczyść", saved->clear_button}};
  for (const auto& [name, control] : controls)
    std::printf("  %s %s\n", name, qPrintable(rect_text(QRect(control->mapTo(&window, QPoint()), control->size()))));

  // The update's failure warning, as the update check shows it.
  pages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tab_www")));
  services::QtUpdateDialogs dialogs(&window, dialog_font_rule(), [&window](const QString& text) {
    window.show_warning(text);
  });
  QTimer::singleShot(2000, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      std::fprintf(stderr, "no warning on the screen\n");
      ok = false;
      return;
    }
    ok &= save_screen(out.filePath(QStringLiteral("warning.png")));
    std::printf("main window frame %s\n", qPrintable(rect_text(window.frameGeometry())));
    std::printf("warning frame %s, client %s, font %s %d px\n", qPrintable(rect_text(box->frameGeometry())),
                qPrintable(rect_text(box->geometry())), qPrintable(box->font().family()),
                QFontInfo(box->font()).pixelSize());
    box->accept();
  });
  dialogs.show_warning(services::update_failed_text(QStringLiteral("www.velmaro.example")));
  window.close_program();
  return ok ? 0 : 1;
}
