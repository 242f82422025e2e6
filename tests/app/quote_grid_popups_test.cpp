// Every pop-up of the quote grid (the date picker, the drop-down lists)
// opens inside the work area on the maximised main window, in the program's
// skin, at every desktop font: on the lowest rows the date picker opens above
// its field, so that every day and both of its buttons can be reached. The
// test runs again on every screen of every_resolution_test.cpp.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_record_init.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/quote_grid_editors.h"
#include "support/desktop_font.h"
#include "support/event_loop_wait.h"
#include "support/program_look.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

std::string described(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The rows whose editor opens a pop-up: the dates and the lists.
bool opens_popup(const quote::QuoteGridRow& row) {
  return !row.hidden && !row.is_category() &&
         (row.editor == quote::EditorKind::Date || row.editor == quote::EditorKind::VehicleKind ||
          row.editor == quote::EditorKind::Fuel || row.editor == quote::EditorKind::YesNo);
}

// Where the platform puts a window's client area inside its frame.
QPoint frame_corner_of_the_platform() {
  QWidget probe;
  probe.setGeometry(100, 100, 50, 50);
  probe.show();
  QApplication::processEvents();
  return probe.geometry().topLeft() - probe.frameGeometry().topLeft();
}

struct Desktop {
  const char* face;  // empty: the desktop's own font
  int height;        // negative pixels
};

}  // namespace

TEST(QuoteGridPopups, EveryPopUpOfTheGridOpensInsideTheWorkArea) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint platform_shift = frame_corner_of_the_platform();
  for (const Desktop& desktop : {Desktop{"DejaVu Sans", -12}, Desktop{"DejaVu Sans", -20}, Desktop{"", 0}}) {
    std::optional<test_support::DesktopFont> font;
    if (*desktop.face) font.emplace(QString::fromLatin1(desktop.face), desktop.height);
    test_support::TempFolder dir;
    platform::set_program_dir(dir.path());
    auto window = std::make_unique<TMainForm>(
        std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"), [](const QString&) {}));
    window->show_warning = [](const QString&) {};
    window->showMaximized();
    ASSERT_TRUE(test_support::wait_until([&] { return window->width_split_page_width() > 0; }, 5000));
    QApplication::processEvents();
    QuoteGrid* grid = window->quote_grid();

    for (int r = 0; r < quote::kQuoteGridRowCount; ++r) {
      const quote::QuoteGridRow& row = quote::kQuoteGridRows[static_cast<size_t>(r)];
      if (!opens_popup(row)) continue;
      SCOPED_TRACE(std::string(row.caption) + " on a desktop font of " + desktop.face + " " +
                   std::to_string(-desktop.height) + " px, work area " + described(area));
      grid->focus_row(r);
      grid->scrollTo(grid->currentIndex());
      QApplication::processEvents();
      QWidget* editor = grid->indexWidget(grid->currentIndex());
      ASSERT_NE(editor, nullptr);
      const QRect field(editor->mapToGlobal(QPoint(0, 0)), editor->size());
      ASSERT_TRUE(area.contains(field)) << described(field);

      QWidget* popup = nullptr;
      if (auto* date = qobject_cast<NullableDateEdit*>(editor)) {
        date->show_calendar();
        QApplication::processEvents();
        popup = date->calendar_popup();
        ASSERT_NE(popup, nullptr);
        // Both buttons can be reached.
        for (const char* caption : {"Czyść", "Dzisiaj"}) {
          const QPushButton* button = nullptr;
          for (const QPushButton* b : popup->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption)) button = b;
          ASSERT_NE(button, nullptr) << caption;
          const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
          EXPECT_TRUE(area.contains(at)) << caption << " at " << described(at);
        }
        if (field.bottom() + popup->height() > area.bottom()) {
          EXPECT_LE(popup->frameGeometry().bottom(), field.top()) << "not above its field";
        }
      } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->showPopup();
        QApplication::processEvents();
        popup = combo->view()->window();
      }
      ASSERT_NE(popup, nullptr);
      ASSERT_TRUE(popup->isVisible());
      // A window manager never frames a pop-up; the test platform shifts
      // every window by a frame's corner, pop-ups too, which Qt's lists do
      // not know of: a list is measured where Qt put it.
      const QRect shown = qobject_cast<NullableDateEdit*>(editor)
                              ? popup->frameGeometry()
                              : QRect(popup->geometry().topLeft() - platform_shift, popup->size());
      EXPECT_TRUE(area.contains(shown)) << "pop-up at " << described(shown) << " for the field at " << described(field);
      popup->hide();
      QApplication::processEvents();
    }
    window->close_program();
  }
}

// The grid's last row at the very bottom of the work area, on every screen
// and desktop font: its date picker opens above the field, whole.
TEST(QuoteGridPopups, TheDatePickerOfTheLastRowAtTheBottomOfTheScreenOpensAboveIt) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Desktop& desktop : {Desktop{"DejaVu Sans", -12}, Desktop{"DejaVu Sans", -20}}) {
    SCOPED_TRACE(std::string("desktop font ") + std::to_string(-desktop.height) + " px, work area " + described(area));
    test_support::DesktopFont font(QString::fromLatin1(desktop.face), desktop.height);
    test_support::TempFolder dir;
    auto db = store::Store::connect(*store::CreateDaneModel(), {dir.file("tu_dane_u.db"), {}, false, {}});
    ASSERT_TRUE(db && db->create_missing_tables());
    MemTable tt;
    ASSERT_TRUE(quote::create_tt(db.get(), tt, {}, QDate(2024, 6, 1)));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QuoteGrid(&tt, &window);
    layout->addWidget(grid);
    StandardizeFormFont(&window);
    window.resize(520, area.height() / 2);
    window.show();
    QApplication::processEvents();
    const int last = quote::quote_grid_row_of_column(u"data_badan");
    grid->focus_row(last);
    grid->scrollTo(grid->currentIndex());
    QApplication::processEvents();
    // The window's bottom edge, frame included, on the work area's bottom.
    window.move(area.x() + 20, area.bottom() + 1 - window.frameGeometry().height());
    QApplication::processEvents();
    auto* date = qobject_cast<NullableDateEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(date, nullptr);
    const QRect field(date->mapToGlobal(QPoint(0, 0)), date->size());
    ASSERT_TRUE(area.contains(field)) << described(field);
    date->show_calendar();
    QApplication::processEvents();
    QWidget* popup = date->calendar_popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_GT(field.bottom() + popup->frameGeometry().height(), area.bottom()) << "room below after all";
    EXPECT_TRUE(area.contains(popup->frameGeometry())) << described(popup->frameGeometry());
    EXPECT_LE(popup->frameGeometry().bottom(), field.top()) << "not above its field";
    popup->hide();
  }
}
