// Every check indicator, arrow and button icon of the program's skins stands
// out from what it is drawn on by at least 3:1, ticked and unticked: drawn in
// each skin as the program draws it (the insurer grid's ticks, the scanner
// sign-up's check boxes, the invoice list's navigator, the style's other
// arrows, the icon of every button of every window, and every way on of the
// main window: its page tabs, side buttons and tiles), then measured pixel by
// pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QAbstractButton>
#include <QToolButton>
#include <algorithm>
#include <vector>
#include <memory>

#include "app/main_form.h"
#include "app/skin_contrast.h"
#include "app/skins.h"
#include "app/tile_page.h"
#include "data/memtable/memtable.h"
#include "data/options/options.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "portal/insurers/ui/insurer_grid.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "services/app_server_client.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/wait_cursor_feedback.h"
#include "support/application_look_guard.h"
#include "support/fake_agreement_server.h"
#include "support/fake_app_server.h"
#include "support/icon_ink.h"
#include "support/insurer_table_fixture.h"
#include "support/memory_options_store.h"
#include "support/program_windows.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr double kRequired = 3.0;

// Pixels of `area` that stand out from `background` by the required contrast.
int standing_out(const QImage& image, const QRect& area, const QColor& background) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (contrast_ratio(image.pixelColor(x, y), background) >= kRequired) ++count;
  return count;
}

QImage picture_of(QWidget& widget) {
  widget.show();
  QApplication::processEvents();
  return widget.grab().toImage();
}

// A mark is seen when as many of its pixels stand out as make half of a box's
// outline, or a small arrow.
int outline_pixels(const QRect& box) { return box.width() + box.height(); }
constexpr int kArrowPixels = 8;

QRect indicator_of(const QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
}

// What is behind a check box's indicator: the pixel between it and its text.
QColor beside(const QImage& image, const QRect& indicator) {
  return image.pixelColor(indicator.right() + 2, indicator.center().y());
}

// Two insurers, the first ticked, both at speed 8.
MemTable insurer_rows() {
  MemTable ttu = test_support::insurer_table({"Balcia", "Compensa"}, {true, false});
  for (int r = 0; r < 2; ++r) ttu.set_value(r, u"wait2", 8);
  return ttu;
}

const char* kThreeInvoices =
    R"([{"id":1,"numer":"FV/1/2024","data_sprze":"2024-01-02","data_platnosci":"2024-01-16","brutto":100,"zapl":"TAK","dok":""},
        {"id":2,"numer":"FV/2/2024","data_sprze":"2024-02-01","data_platnosci":"2024-02-15","brutto":200,"zapl":"NIE","dok":""},
        {"id":3,"numer":"FV/3/2024","data_sprze":"2024-03-01","data_platnosci":"2024-03-15","brutto":300,"zapl":"NIE","dok":""}])";

// A button's face: the middle colour of its pixels by luminance. The face
// takes most of a button; its border and caption are darker or lighter.
QColor middle_colour(const QImage& image) {
  std::vector<QColor> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.push_back(image.pixelColor(x, y));
  if (colours.empty()) return {};
  const auto middle = colours.begin() + static_cast<std::ptrdiff_t>(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(), [](const QColor& a, const QColor& b) {
    return relative_luminance(a) < relative_luminance(b);
  });
  return *middle;
}

// The face of `button` as drawn in its place, its icon aside.
QColor face_of(QAbstractButton& button) {
  const QIcon icon = button.icon();
  button.setIcon(QIcon());
  const QColor face = middle_colour(button.grab().toImage());
  button.setIcon(icon);
  return face;
}

class SkinMarks : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    register_program_skins();
    ASSERT_TRUE(apply_application_skin(*qApp, QString::fromStdString(GetParam()), QString()));
  }
  void TearDown() override { unregister_program_skins(); }

 private:
  test_support::ApplicationLookGuard look_;
};

std::string skin_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace

TEST_P(SkinMarks, CheckBoxesStandOutTickedAndUnticked) {
  for (const bool ticked : {false, true}) {
    QWidget host;
    host.setAutoFillBackground(true);
    auto* box = new QCheckBox(QStringLiteral("x"), &host);
    box->setChecked(ticked);
    box->move(4, 4);
    host.resize(60, 30);
    const QImage image = picture_of(host);
    const QRect indicator = indicator_of(*box).translated(box->pos());
    EXPECT_GE(standing_out(image, indicator, beside(image, indicator)), outline_pixels(indicator))
        << (ticked ? "ticked" : "unticked");
  }
}

TEST_P(SkinMarks, InsurerTicksStandOutFromTheirRows) {
  MemTable ttu = insurer_rows();
  portal::InsurerGrid grid(&ttu);
  grid.resize(360, 300);
  const QImage image = picture_of(grid);
  for (int row = 0; row < 2; ++row) {
    int tick_column = -1;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
      if (grid.model()->headerData(c, Qt::Horizontal).toString() == "tak") tick_column = c;
    ASSERT_GE(tick_column, 0);
    const QRect cell = grid.visualRect(grid.model()->index(row, tick_column))
                           .translated(grid.viewport()->pos())
                           .adjusted(0, 0, 0, -1);  // without the row separator
    const QColor row_colour = image.pixelColor(cell.left() + 1, cell.top() + 1);
    const bool ticked = grid.model()->index(row, tick_column).data(Qt::UserRole + 1).toBool();
    EXPECT_GE(standing_out(image, cell, row_colour), 20) << (ticked ? "ticked" : "unticked");
  }
}

TEST_P(SkinMarks, ScannerSignUpCheckBoxesStandOut) {
  test_support::MemoryOptionsStore store;
  test_support::FakeAgreementServer server;
  Options opc;
  store.load(opc);
  Taztec_skaner_umowa_dlg dialog(opc, server, scanning::SignUpIdentity{{"Agencja Demo", "ul. Przykładowa 1", "00-001 Warszawa"}, "Jan Nowak"},
                                 QStringLiteral("regulaminy.example"));
  dialog.cx_akc2->setChecked(true);
  const QImage image = picture_of(dialog);
  for (QCheckBox* box : {dialog.cx_akc1, dialog.cx_akc2}) {
    const QRect indicator = indicator_of(*box).translated(box->mapTo(&dialog, QPoint(0, 0)));
    EXPECT_GE(standing_out(image, indicator, beside(image, indicator)), outline_pixels(indicator))
        << box->text().toStdString() << (box->isChecked() ? " ticked" : " unticked");
  }
}

TEST_P(SkinMarks, InvoiceNavigatorArrowsStandOut) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, kThreeInvoices);
  platform::CurlHttpClient http;
  services::WaitCursorFeedback feedback{[](const QString&) {}};
  services::AppServerClient client(http, server.settings(), feedback);
  Tfakt_online_dlg dialog(client, "DEMO000001", services::DialogFonts{});
  // On the first row the way back is disabled, the way on enabled: both show.
  const QImage image = picture_of(dialog);
  int arrows = 0;
  for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
    if (button->arrowType() == Qt::NoArrow) continue;
    ++arrows;
    const QRect area(button->mapTo(&dialog, QPoint(0, 0)), button->size());
    const QColor behind = image.pixelColor(area.left() + 1, area.top() + 1);
    EXPECT_GE(standing_out(image, area, behind), kArrowPixels)
        << button->toolTip().toStdString() << (button->isEnabled() ? "" : " (disabled)");
  }
  EXPECT_EQ(arrows, 2);
}

TEST_P(SkinMarks, TheStylesOtherArrowsStandOut) {
  QWidget host;
  host.setAutoFillBackground(true);
  host.resize(260, 60);
  auto* combo = new QComboBox(&host);
  combo->addItems({QStringLiteral("benzyna"), QStringLiteral("diesel")});
  combo->setGeometry(4, 4, 120, 26);
  auto* spin = new QSpinBox(&host);
  spin->setRange(0, 10);
  spin->setValue(5);
  spin->setGeometry(130, 4, 60, 26);
  std::vector<QToolButton*> tools;
  int x = 4;
  for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow, Qt::LeftArrow, Qt::RightArrow}) {
    auto* b = new QToolButton(&host);
    b->setArrowType(arrow);
    b->setGeometry(x, 32, 24, 24);
    x += 28;
    tools.push_back(b);
  }
  const QImage image = picture_of(host);

  QStyleOptionComboBox combo_option;
  combo_option.initFrom(combo);
  combo_option.subControls = QStyle::SC_All;
  const QRect combo_arrow = combo->style()
                                ->subControlRect(QStyle::CC_ComboBox, &combo_option, QStyle::SC_ComboBoxArrow, combo)
                                .translated(combo->pos());
  EXPECT_GE(standing_out(image, combo_arrow, image.pixelColor(combo_arrow.left() + 2, combo_arrow.top() + 3)), kArrowPixels)
      << "drop-down arrow";

  QStyleOptionSpinBox spin_option;
  spin_option.initFrom(spin);
  spin_option.subControls = QStyle::SC_All;
  spin_option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  spin_option.frame = true;
  for (QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
    const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &spin_option, part, spin).translated(spin->pos());
    EXPECT_GE(standing_out(image, r, image.pixelColor(r.left() + 2, r.center().y())), kArrowPixels)
        << (part == QStyle::SC_SpinBoxUp ? "spin up" : "spin down");
  }
  for (QToolButton* b : tools) {
    const QRect r = b->geometry();
    EXPECT_GE(standing_out(image, r, image.pixelColor(r.left() + 3, r.top() + 3)), kArrowPixels)
        << "tool button arrow " << b->arrowType();
  }
}

// Every enabled button of every window of the program whose icon is drawn:
// most of the icon's solid pixels, as drawn on the button's face, stand out
// from that face (the edges, blended into the face, may not).
TEST_P(SkinMarks, EveryButtonIconOfTheProgramsWindowsStandsOut) {
  int icons = 0;
  for (const test_support::windows::Row& row : test_support::windows::every_window_of_the_program()) {
    QWidget owner;
    owner.resize(320, 240);
    owner.show();
    test_support::windows::Opened opened = row.open(&owner);
    QWidget& window = *opened.window;
    window.show();
    QApplication::processEvents();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
      if (button->icon().isNull() || !button->isVisible() || !button->isEnabled()) continue;
      ++icons;
      const std::string name = std::string(row.dialog) + " " + button->objectName().toStdString() + " \"" +
                               button->text().toStdString() + "\"";
      const QColor face = face_of(*button);
      const QImage icon = button->icon()
                              .pixmap(button->iconSize(), 1.0, QIcon::Normal, button->isChecked() ? QIcon::On : QIcon::Off)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
      int solid = 0;
      int seen = 0;
      for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
          const QColor pixel = icon.pixelColor(x, y);
          if (pixel.alpha() < 200) continue;
          ++solid;
          const double a = pixel.alphaF();
          const QColor over_face = QColor::fromRgbF(static_cast<float>(pixel.redF() * a + face.redF() * (1 - a)),
                                                    static_cast<float>(pixel.greenF() * a + face.greenF() * (1 - a)),
                                                    static_cast<float>(pixel.blueF() * a + face.blueF() * (1 - a)));
          if (contrast_ratio(over_face, face) >= kRequired) ++seen;
        }
      EXPECT_GT(solid, 0) << name;
      EXPECT_GE(seen * 4, solid * 3) << name << ": " << seen << " of " << solid << " pixels stand out";
    }
    window.hide();
  }
  EXPECT_GE(icons, 10);
}

namespace {

// What `window` shows of `control`, with the control's surroundings drawn.
QImage shown_in(QWidget& window, const QWidget& control) {
  return window.grab(QRect(control.mapTo(&window, QPoint(0, 0)), control.size())).toImage();
}

// The page tabs' icons, each on its tab as drawn (the current one and the
// others), with how much of each one's ink stands out from its tab.
void expect_page_tab_icons_stand_out(QWidget& window, QTabBar& tabs) {
  std::vector<QIcon> icons;
  for (int i = 0; i < tabs.count(); ++i) {
    icons.push_back(tabs.tabIcon(i));
    tabs.setTabIcon(i, test_support::blank_icon(tabs.iconSize()));
  }
  const QImage bare = shown_in(window, tabs);
  for (int i = 0; i < tabs.count(); ++i) tabs.setTabIcon(i, icons[static_cast<size_t>(i)]);
  for (int i = 0; i < tabs.count(); ++i) {
    const bool current = i == tabs.currentIndex();
    const QColor surface = test_support::middle_colour(bare.copy(tabs.tabRect(i)));
    const QImage icon = tabs.tabIcon(i)
                            .pixmap(tabs.iconSize(), 1.0, tabs.isTabEnabled(i) ? QIcon::Normal : QIcon::Disabled,
                                    current ? QIcon::On : QIcon::Off)
                            .toImage();
    const test_support::IconInk ink = test_support::ink_over(icon, surface, kRequired);
    EXPECT_TRUE(test_support::mostly_standing_out(ink))
        << "page tab " << i << " \"" << tabs.tabToolTip(i).toStdString() << "\"" << (current ? " (current)" : "")
        << " on " << surface.name().toStdString() << ": " << ink.standing_out << " of " << ink.solid
        << " pixels stand out, half of the ink by " << ink.middle_contrast << ":1 or more";
  }
}

// A button's icon on what is under it: the button drawn in its place with a
// blank icon shows the surface where the icon goes.
void expect_button_icon_stands_out(QWidget& window, QAbstractButton& button) {
  const QImage with = shown_in(window, button);
  const QIcon icon = button.icon();
  button.setIcon(test_support::blank_icon(button.iconSize()));
  const QImage without = shown_in(window, button);
  button.setIcon(icon);
  QRect under = test_support::changed_area(with, without);
  if (under.isEmpty()) under = without.rect();
  const QColor surface = test_support::middle_colour(without.copy(under));
  const QImage drawn =
      icon.pixmap(button.iconSize(), 1.0, QIcon::Normal, button.isChecked() ? QIcon::On : QIcon::Off).toImage();
  const test_support::IconInk ink = test_support::ink_over(drawn, surface, kRequired);
  EXPECT_TRUE(test_support::mostly_standing_out(ink))
      << button.objectName().toStdString() << " on " << surface.name().toStdString() << ": " << ink.standing_out
      << " of " << ink.solid << " pixels stand out, half of the ink by " << ink.middle_contrast << ":1 or more";
}

}  // namespace

// Every way on of the main window that is an icon, as the program draws the
// window in its skins: the page tabs on the left (the only way to the saved
// quotes and the tiles, in their own light skin), the side buttons, the
// saved quotes' buttons and the tiles, each page shown in turn.
TEST_P(SkinMarks, EveryWayOnOfTheMainWindowStandsOut) {
  test_support::TempFolder dir;
  platform::set_program_dir(dir.path());
  TMainForm window(
      std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"), [](const QString&) {}));
  window.show_warning = [](const QString&) {};
  window.show();
  QApplication::processEvents();
  auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pg1"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 3);
  int buttons = 0;
  for (int page = 0; page < pages->count(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page) + " shown");
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    expect_page_tab_icons_stand_out(window, *pages->tabBar());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
      if (button->icon().isNull() || !button->isVisible() || !button->isEnabled()) continue;
      ++buttons;
      expect_button_icon_stands_out(window, *button);
    }
  }
  // Six side buttons, two of the saved quotes, four tiles.
  EXPECT_GE(buttons, 12);
  window.close_program();
}

INSTANTIATE_TEST_SUITE_P(EverySkin, SkinMarks,
                         ::testing::Values(kApplicationSkin.toStdString(), kSidePagesSkin.toStdString(),
                                           kBriskoSkin.toStdString(), kBriskoClassicSkin.toStdString()),
                         skin_name);

TEST(ContrastRatio, FollowsTheLuminanceOfBothColours) {
  EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-6);
  EXPECT_NEAR(contrast_ratio(Qt::white, Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(contrast_ratio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  const QColor dark(0x1f, 0x21, 0x24);
  const QColor mark = standing_out_from({dark, QColor(0x2d, 0x2f, 0x33)}, QColor(0xe6, 0xe6, 0xe6), 4.5);
  EXPECT_GE(contrast_ratio(mark, dark), 4.5);
  EXPECT_LT(contrast_ratio(mark, dark), contrast_ratio(QColor(0xe6, 0xe6, 0xe6), dark));  // no brighter than needed
  // A tile's ink: black on the orange and the light blue tiles, where white
  // stays under 3:1; white on the dark blue one.
  EXPECT_EQ(most_standing_out({Qt::white, Qt::black}, {QColor(0xd6, 0x94, 0x0c), QColor(0xad, 0x78, 0x0a)}),
            QColor(Qt::black));
  EXPECT_EQ(most_standing_out({Qt::white, Qt::black}, {QColor(0x05, 0xaa, 0xda), QColor(0x03, 0x78, 0x9a)}),
            QColor(Qt::black));
  EXPECT_EQ(most_standing_out({Qt::white, Qt::black}, {QColor(0x28, 0x64, 0x88)}), QColor(Qt::white));
}

// A tile's caption is the tile's way of saying what it opens: drawn on the
// tile's own gradient, it stands out from both of its ends as its glyph does.
TEST(TileCaptions, StandOutFromTheirTilesWholeGradient) {
  TilePage page;
  page.resize(800, 400);
  page.show();
  QApplication::processEvents();
  for (QToolButton* tile : {page.dxTileControl1Item1, page.dx_pomoc, page.dx_users, page.dx_faktury}) {
    SCOPED_TRACE(tile->objectName().toStdString());
    const QImage drawn = tile->grab().toImage();
    // Inside the border, above and below the glyph and the caption.
    const QColor top = drawn.pixelColor(drawn.width() / 2, 3);
    const QColor bottom = drawn.pixelColor(drawn.width() / 2, drawn.height() - 4);
    const QColor caption = tile->palette().color(QPalette::ButtonText);
    EXPECT_GE(contrast_ratio(caption, top), kRequired) << caption.name().toStdString() << " on "
                                                      << top.name().toStdString();
    EXPECT_GE(contrast_ratio(caption, bottom), kRequired) << caption.name().toStdString() << " on "
                                                         << bottom.name().toStdString();
  }
}
