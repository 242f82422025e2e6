// The insurer table: loading from the catalogue and "wait.ini", the default
// rows of an empty catalogue, the tick with its store write, "wait.ini"
// written back, and the grid's fixed order.
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <climits>
#include <map>
#include <vector>
#include <gtest/gtest.h>

#include "data/memtable/memtable.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "platform/ini_file.h"
#include "platform/installation.h"
#include "portal/insurers/ui/insurer_grid.h"
#include "portal/insurers/insurer_grid_sort.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/ui/insurer_list_logo.h"
#include "support/insurer_table_fixture.h"
#include "support/temp_folder.h"

using namespace portal;

namespace {

// Unlike the catalogue test's helper, this one makes no folders, so the path's folder must already
// exist.
void write_file(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

std::unique_ptr<store::Store> open_catalogue(const QString& path) {
  auto model = store::CreateTuModel();
  auto db = store::Store::connect(*model, {path, {}, true, {}});
  if (!db || !db->create_missing_tables()) return nullptr;
  return db;
}

// Adds a visible or hidden TU record and returns its new id. The address comes from the
// lower-cased name, and the premium "oc" is 123.45, which loading is expected to replace with 0.
qint64 add_insurer(store::Store& db, const QString& nazwa, bool widoczne, bool tak = false,
                   const QString& wymagane = {}) {
  store::Record rec(store::TU());
  rec.set_text(u"nazwa", nazwa);
  rec.set_text(u"adres", "http://127.0.0.1/" + nazwa.toLower());
  rec.set_boolean(u"widoczne", widoczne);
  rec.set_boolean(u"tak", tak);
  rec.set_number(u"oc", 123.45);
  rec.set_text(u"Wymagane", wymagane);
  return db.add(rec);
}

}  // namespace

// ---------------------------------------------------------------- wait.ini reading

namespace {
// The wait.ini text (empty for no file) and the speed and tick expected for Warta.
struct SpeedCase {
  const char* file;
  int speed;
  bool tick;
};

class WaitIniRead : public ::testing::TestWithParam<SpeedCase> {};
}  // namespace

TEST_P(WaitIniRead, SpeedAndTickOfOneInsurer) {
  test_support::TempFolder dir;
  const QString path = wait_ini_path(dir.path());
  // With an empty text, no file is written at the wait.ini path, so the reads fall back to their
  // defaults.
  if (*GetParam().file) write_file(path, GetParam().file);
  platform::IniFile ini(path);
  EXPECT_EQ(read_speed(ini, "Warta"), GetParam().speed);
  EXPECT_EQ(read_tick(ini, "Warta"), GetParam().tick);
}

// The speed comes from [Wait] under the insurer's name, and the tick from the insurer's own
// section under Tak; section and key names ignore case. A speed of -3 becomes 0 and 15 becomes 10.
// A speed that is not a number gives 8, and Tak=2 counts as ticked.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitIniRead,
    ::testing::Values(SpeedCase{"", 8, false},                                   // no file: defaults
                      SpeedCase{"[Wait]\nWarta=3\n[Warta]\nTak=1\n", 3, true},   //
                      SpeedCase{"[wait]\nwarta=0\n[WARTA]\ntak=0\n", 0, false},  // case-insensitive
                      SpeedCase{"[Wait]\nWarta=abc\n[Warta]\nTak=x\n", 8, false},  // not numbers: defaults
                      SpeedCase{"[Wait]\nWarta=-3\n[Warta]\nTak=2\n", 0, true},    // clamped; any integer ticks
                      SpeedCase{"[Wait]\nWarta=15\n", 10, false},                  // clamped
                      SpeedCase{"[Wait]\nLink4=2\n[Link4]\nTak=1\n", 8, false}));  // another insurer's keys

// ---------------------------------------------------------------- loading

TEST(ZaladujTu, VisibleInsurersByNameWithTicksAndSpeedsFromWaitIni) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  // In the store, Warta is ticked and Balcia is not, but wait.ini ticks only Balcia, and the
  // loaded ticks follow wait.ini.
  const qint64 warta = add_insurer(*db, "Warta", true, /*tak=*/true);
  const qint64 balcia = add_insurer(*db, "Balcia", true, false);
  // Hidden, so it is not loaded, even though it is ticked.
  add_insurer(*db, "Ukryty", false, true);
  add_insurer(*db, "Compensa", true, true);
  write_file(wait_ini_path(dir.path()), "[Wait]\nBalcia=2\n[Balcia]\nTak=1\n");

  MemTable ttu;
  int toasts = 0;
  // The toast callback reports failures; on this successful load it is never called.
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(wait_ini_path(dir.path())), "http://x",
                         [&](const QString&) { ++toasts; }));
  EXPECT_EQ(toasts, 0);
  // The three visible insurers come out in name order.
  ASSERT_EQ(ttu.row_count(), 3);
  EXPECT_EQ(ttu.text(0, u"nazwa"), "Balcia");
  EXPECT_EQ(ttu.text(1, u"nazwa"), "Compensa");
  EXPECT_EQ(ttu.text(2, u"nazwa"), "Warta");
  // The "id" column carries each row's store record id.
  EXPECT_EQ(ttu.integer(0, u"id"), balcia);
  EXPECT_EQ(ttu.integer(2, u"id"), warta);
  // Ticks come from "wait.ini" only; the catalogue's own is replaced.
  EXPECT_TRUE(ttu.boolean(0, u"tak"));
  EXPECT_FALSE(ttu.boolean(1, u"tak"));
  EXPECT_FALSE(ttu.boolean(2, u"tak"));
  // Balcia's speed of 2 comes from wait.ini; Compensa has no entry there and gets the default 8.
  EXPECT_EQ(ttu.integer(0, u"wait2"), 2);
  EXPECT_EQ(ttu.integer(1, u"wait2"), 8);
  // Every loaded premium is 0, neither null nor the stored 123.45.
  for (int r = 0; r < 3; ++r) {
    EXPECT_FALSE(ttu.is_null(r, u"oc"));
    EXPECT_EQ(ttu.number(r, u"oc"), 0.0);
  }
  ASSERT_TRUE(ttu.column(u"wait2"));
  EXPECT_EQ(ttu.column(u"wait2")->type, memtable::ColumnType::Integer);
  EXPECT_EQ(ttu.column(u"logo")->type, memtable::ColumnType::Blob);
}

// Only a hidden insurer is stored, so no row is visible and two built-in rows take their place.
// Compensa is ticked and has a drawn logo; HDI is not ticked and has no logo. Both take the
// address passed in and have a null id and a null speed.
TEST(ZaladujTu, EmptyCatalogueShowsTheTwoDefaultRows) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  add_insurer(*db, "Ukryty", false, true);
  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(wait_ini_path(dir.path())), "https://portal.example/agent",
                         {}));
  ASSERT_EQ(ttu.row_count(), 2);
  EXPECT_EQ(ttu.text(0, u"nazwa"), "Compensa");
  EXPECT_TRUE(ttu.boolean(0, u"tak"));
  EXPECT_EQ(ttu.text(0, u"adres"), "https://portal.example/agent");
  EXPECT_FALSE(ttu.is_null(0, u"oc"));
  EXPECT_TRUE(ttu.is_null(0, u"id"));
  EXPECT_TRUE(ttu.is_null(0, u"wait2"));
  QImage logo;
  ASSERT_TRUE(logo.loadFromData(ttu.blob(0, u"logo"), "PNG"));
  EXPECT_EQ(logo.size(), QSize(kLogoWidth, kLogoHeight));

  EXPECT_EQ(ttu.text(1, u"nazwa"), "HDI");
  EXPECT_FALSE(ttu.boolean(1, u"tak"));
  EXPECT_EQ(ttu.text(1, u"adres"), "https://portal.example/agent");
  EXPECT_TRUE(ttu.blob(1, u"logo").isEmpty());
  EXPECT_TRUE(ttu.is_null(1, u"wait2"));
}

// With no store, the load fails: the toast receives the fixed database error text, and the table
// is left unopened.
TEST(ZaladujTu, FailedQueryToastsAndKeepsTheTable) {
  MemTable ttu;
  QString toast;
  EXPECT_FALSE(zaladuj_tu(ttu, nullptr, platform::IniFile("/nonexistent/wait.ini"), "x",
                          [&](const QString& t) { toast = t; }));
  EXPECT_EQ(toast, QString::fromUtf8(quote::kDbErrorText));
  EXPECT_FALSE(ttu.is_open());
}

// ---------------------------------------------------------------- the tick

TEST(ToggleTak, FlipsTheRowAndStoresItAtOnce) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  const qint64 id = add_insurer(*db, "Warta", true, false);
  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(wait_ini_path(dir.path())), "x", {}));
  ASSERT_EQ(ttu.row_count(), 1);

  // toggle_tak returns the new tick and writes it to the row's store record at once.
  EXPECT_TRUE(toggle_tak(ttu, 0, db.get()));
  EXPECT_TRUE(ttu.boolean(0, u"tak"));
  EXPECT_TRUE(db->retrieve(store::TU(), id)->boolean(u"tak"));

  EXPECT_FALSE(toggle_tak(ttu, 0, db.get()));
  EXPECT_FALSE(ttu.boolean(0, u"tak"));
  EXPECT_FALSE(db->retrieve(store::TU(), id)->boolean(u"tak"));

  // A null tick counts as false.
  ttu.set_null(0, u"tak");
  // The null counted as false, so the toggle turns the tick on.
  EXPECT_TRUE(toggle_tak(ttu, 0, db.get()));
}

// The built-in rows have a null id, so toggling them changes only the in-memory table; the store's
// single hidden record stays unticked.
TEST(ToggleTak, DefaultRowChangesNothingInTheStore) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  const qint64 hidden = add_insurer(*db, "Ukryty", false, false);
  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(wait_ini_path(dir.path())), "x", {}));
  ASSERT_EQ(ttu.row_count(), 2);
  EXPECT_FALSE(toggle_tak(ttu, 0, db.get()));  // "Compensa" was ticked
  EXPECT_TRUE(toggle_tak(ttu, 1, db.get()));
  const auto rows = db->retrieve_list(store::TU(), {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id(), hidden);
  EXPECT_FALSE(rows[0].boolean(u"tak"));
}

// ---------------------------------------------------------------- wait.ini written back

TEST(WriteWaitIni, RoundTripKeepsTicksAndSpeedsAndOtherEntries) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  add_insurer(*db, "Warta", true);
  add_insurer(*db, "Link4", true);
  const QString path = wait_ini_path(dir.path());
  // An unrelated [OC] section with non-ASCII text must come through the rewrite unchanged.
  write_file(path, "[OC]\ns=1 234,56 zł\n");

  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(path), "x", {}));
  ASSERT_EQ(ttu.row_count(), 2);  // Link4, Warta
  // Row 1 is Warta: it is ticked and given speed 3, while Link4's speed is made null.
  toggle_tak(ttu, 1, db.get());
  ttu.set_value(1, u"wait2", 3);
  ttu.set_null(0, u"wait2");  // a null factor is written as 0
  // Speeds are written to [Wait] and ticks to each insurer's section, in the layout that
  // read_speed and read_tick read.
  ASSERT_TRUE(write_wait_ini(ttu, path));

  platform::IniFile ini(path);
  EXPECT_EQ(ini.read_string("Wait", "Warta", {}), "3");
  EXPECT_EQ(ini.read_string("Wait", "Link4", {}), "0");
  EXPECT_EQ(ini.read_string("Warta", "Tak", {}), "1");
  EXPECT_EQ(ini.read_string("Link4", "Tak", {}), "0");
  EXPECT_EQ(ini.read_string("OC", "s", {}), QString::fromUtf8("1 234,56 zł"));

  MemTable again;
  // Reloading gives back what was written, with Link4's null speed now read as 0.
  ASSERT_TRUE(zaladuj_tu(again, db.get(), platform::IniFile(path), "x", {}));
  EXPECT_TRUE(again.boolean(1, u"tak"));
  EXPECT_EQ(again.integer(1, u"wait2"), 3);
  EXPECT_FALSE(again.boolean(0, u"tak"));
  EXPECT_EQ(again.integer(0, u"wait2"), 0);
}

TEST(WriteWaitIni, ClosedTableWritesNothing) {
  test_support::TempFolder dir;
  const QString path = wait_ini_path(dir.path());
  MemTable closed;
  // A table that was never opened writes no file and still reports success.
  EXPECT_TRUE(write_wait_ini(closed, path));
  EXPECT_FALSE(QFile::exists(path));
}

// A start with a catalogue that lists no insurer (a missing file is created
// empty) shows the two default rows; closing must not put them over what the
// agent saved for insurers of the same names.
TEST(WriteWaitIni, DefaultRowsNeverOverwriteSavedSelections) {
  test_support::TempFolder dir;
  const QString path = wait_ini_path(dir.path());
  // These exact bytes are compared after the write, so the file must be left untouched to the
  // byte.
  const QByteArray saved = "[Wait]\nCompensa=3\nHDI=10\nWarta=2\n[Compensa]\nTak=0\n[HDI]\nTak=1\n[Warta]\nTak=1\n";
  write_file(path, saved);

  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(path), "x", {}));
  ASSERT_EQ(ttu.row_count(), 2);
  // The built-in rows' tick and speed are changed so that they differ from the saved file; a
  // byte-identical file then shows that they were not written.
  toggle_tak(ttu, 1, db.get());
  ttu.set_value(0, u"wait2", 5);
  ASSERT_TRUE(write_wait_ini(ttu, path));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), saved);
}

// ---------------------------------------------------------------- order

TEST(InsurerSort, SelectedFirstThenPremiumWithZeroFirstThenName) {
  // Shuffled input; the expected order is the list below.
  const std::vector<InsurerSortKey> expected = {
      {true, 0, "Balcia"},   {true, 0, "warta"},     {true, 512.5, "Link4"}, {true, 1200, "Allianz"},
      {false, 0, "AXA"},     {false, 0, "Compensa"}, {false, 99, "Proama"},  {false, 350, "Generali"},
  };
  // The input is shuffled, then sorted by insurer_shown_before. Ticked rows come first, and within
  // each group a premium of 0 leads, then premiums rise, then names decide.
  std::vector<InsurerSortKey> keys = {expected[6], expected[3], expected[1], expected[4],
                                      expected[0], expected[7], expected[2], expected[5]};
  std::stable_sort(keys.begin(), keys.end(), insurer_shown_before);
  ASSERT_EQ(keys.size(), expected.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].nazwa, expected[i].nazwa) << i;
}

TEST(InsurerSort, GridFollowsTicksAndPremiums) {
  // Three unticked insurers from the fixture table, with no premiums set, so the grid starts in
  // name order.
  MemTable ttu = test_support::insurer_table({"Balcia", "Compensa", "Warta"});
  InsurerGrid grid(&ttu);
  auto shown = [&] {
    QStringList names;
    // table_row_at maps each view row to its table row, so the names are listed in shown order.
    for (int v = 0; v < 3; ++v) names << ttu.text(grid.table_row_at(v), u"nazwa");
    return names.join(',');
  };
  EXPECT_EQ(shown(), "Balcia,Compensa,Warta");
  // toggle_view_row takes a view row. Row 2 is Warta here; after the re-sort, row 2 holds
  // Compensa.
  grid.toggle_view_row(2);  // Warta ticked moves up
  EXPECT_EQ(shown(), "Warta,Balcia,Compensa");
  grid.toggle_view_row(2);  // Compensa
  EXPECT_EQ(shown(), "Compensa,Warta,Balcia");
  // Table rows 1 and 2 are Compensa and Warta, both ticked; Warta's premium of 0 puts it ahead of
  // Compensa's 850.
  ttu.set_value(1, u"oc", 850.0);  // Compensa gets a premium
  ttu.set_value(2, u"oc", 0.0);
  EXPECT_EQ(shown(), "Warta,Compensa,Balcia");
  // With 850 against 900, the lower premium leads.
  ttu.set_value(2, u"oc", 900.0);
  EXPECT_EQ(shown(), "Compensa,Warta,Balcia");
}

// ---------------------------------------------------------------- grid texts and slider

TEST(InsurerGridText, PremiumInPolishNotation) {
  const QChar nbsp(0x00A0);
  // Premiums have two decimals after a comma and thousands split by a no-break space, and are
  // rounded to cents: -1234567.891 gives "-1 234 567,89". A null variant gives an empty text.
  EXPECT_EQ(premium_text(0.0), "0,00");
  EXPECT_EQ(premium_text(1234.5), QString("1") + nbsp + "234,50");
  EXPECT_EQ(premium_text(-1234567.891), QString("-1") + nbsp + "234" + nbsp + "567,89");
  EXPECT_EQ(premium_text(QVariant()), "");
}

TEST(InsurerGridText, SliderHasLargerValuesAtTheLeft) {
  // The slider covers x 10 to 80 (71 pixels wide), running from 10 at the left to 0 at the right.
  // The middle, 45, gives 5, and positions outside the slider clamp to the ends.
  const QRect slider(10, 0, 71, 20);
  EXPECT_EQ(speed_at(10, slider), 10);
  EXPECT_EQ(speed_at(80, slider), 0);
  EXPECT_EQ(speed_at(45, slider), 5);
  EXPECT_EQ(speed_at(-100, slider), 10);
  EXPECT_EQ(speed_at(500, slider), 0);
}

TEST(ZaladujTu, DefaultRowsTakeTheInstallationsAddress) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  write_file(wait_ini_path(dir.path()), "[Wait]\nCompensa=4\n[Compensa]\nTak=0\n");
  const platform::Installation before = platform::installation();
  platform::Installation inst = before;
  inst.values.insert(QString::fromLatin1(platform::kDefaultPortalAddressKey), "https://agent.example/start");
  platform::set_installation(inst);
  MemTable ttu;
  // This form of zaladuj_tu is given the folder and no address, so the built-in rows take their
  // address from the installation.
  const bool loaded = zaladuj_tu(ttu, db.get(), dir.path(), {});
  // The installation is global, so it is restored before any ASSERT can end the test, and later
  // tests are not left with the changed address.
  platform::set_installation(before);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(ttu.row_count(), 2);
  EXPECT_EQ(ttu.text(0, u"adres"), "https://agent.example/start");
  EXPECT_EQ(ttu.text(1, u"adres"), "https://agent.example/start");
  // The default rows are in memory only: "wait.ini" does not apply to them.
  EXPECT_TRUE(ttu.boolean(0, u"tak"));
}

TEST(InsurerGridClick, ClickTicksTheRowAndTheSliderSetsTheSpeed) {
  test_support::TempFolder dir;
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  const qint64 id = add_insurer(*db, "Warta", true);
  add_insurer(*db, "Balcia", true);
  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(wait_ini_path(dir.path())), "x", {}));
  InsurerGrid grid(&ttu);
  // The grid writes a click's tick to the store this returns.
  grid.catalogue = [&] { return db.get(); };
  grid.resize(320, 400);
  grid.show();

  // Sends a left press and release to the viewport at a point in viewport coordinates, as a click
  // would.
  auto press = [&](const QPoint& at) {
    QMouseEvent down(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &up);
  };
  auto column = [&](const char* name) { return ttu.column_index(QString::fromLatin1(name)); };
  // Before any tick, the grid is in name order: Balcia, then Warta.
  ASSERT_EQ(ttu.text(grid.table_row_at(1), u"nazwa"), "Warta");

  // The premium cell of Warta's row: ticked, stored, moved to the top.
  press(grid.visualRect(grid.model()->index(1, column("oc"))).center());
  EXPECT_TRUE(ttu.boolean(1, u"tak"));
  EXPECT_TRUE(db->retrieve(store::TU(), id)->boolean(u"tak"));
  EXPECT_EQ(ttu.text(grid.table_row_at(0), u"nazwa"), "Warta");

  // The left end of Warta's slider: the largest factor, the tick stays.
  const QRect slider = speed_slider_rect(grid.visualRect(grid.model()->index(0, column("logo"))));
  // Warta is now at view row 0, so its slider is taken from that row's logo cell. The left end
  // gives kMaxSpeed and the right end kMinSpeed, and neither press changes the tick.
  press(QPoint(slider.left(), slider.center().y()));
  EXPECT_EQ(ttu.integer(1, u"wait2"), kMaxSpeed);
  press(QPoint(slider.right(), slider.center().y()));
  EXPECT_EQ(ttu.integer(1, u"wait2"), kMinSpeed);
  EXPECT_TRUE(ttu.boolean(1, u"tak"));

  // The logo above the slider ticks like any other cell.
  press(logo_rect(grid.visualRect(grid.model()->index(0, column("logo")))).topLeft() + QPoint(5, 5));
  // A press on the logo toggles the tick off again.
  EXPECT_FALSE(ttu.boolean(1, u"tak"));
}

// ---------------------------------------------------------------- result band fonts and row height

TEST(InsurerGridText, PremiumAndVehicleFontsAreTheGridFontPlusAndMinusTwoPoints) {
  QFont points(QStringLiteral("DejaVu Sans"));
  points.setPointSizeF(9);
  // A font sized in points changes by 2 points at any dpi: 9 points give 11 and bold for the
  // premium, and 7 for the vehicle.
  EXPECT_DOUBLE_EQ(premium_font(points, 96).pointSizeF(), 11.0);
  EXPECT_TRUE(premium_font(points, 96).bold());
  EXPECT_DOUBLE_EQ(vehicle_font(points, 144).pointSizeF(), 7.0);
  EXPECT_FALSE(vehicle_font(points, 96).bold());
  // A font sized in pixels changes by two points' worth of pixels at the
  // screen's resolution.
  QFont pixels(QStringLiteral("DejaVu Sans"));
  pixels.setPixelSize(15);
  struct Case {
    double dpi;
    int premium, vehicle;
  };
  // For a 15-pixel font the expected sizes are 15 ± round(2 × dpi / 72): 2.67 at 96 dpi and 3.33
  // at 120 dpi both round to 3 (18 and 12), and 144 dpi gives 4 (19 and 11).
  for (const Case& c : {Case{96, 18, 12}, Case{120, 18, 12}, Case{144, 19, 11}}) {
    EXPECT_EQ(premium_font(pixels, c.dpi).pixelSize(), c.premium) << c.dpi;
    EXPECT_EQ(vehicle_font(pixels, c.dpi).pixelSize(), c.vehicle) << c.dpi;
  }
}

namespace {

// A paint device that keeps every text drawn on it with the font it was drawn in.
class TextRecorder : public QPaintDevice {
 public:
  // One drawn text and the font the engine received with it.
  struct Drawn {
    QString text;
    QFont font;
  };
  std::vector<Drawn> drawn;

  // paintEngine is const but hands out the engine, which is why engine_ is mutable.
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // Reports a 1000 × 1000 pixel device at 96 dpi with a depth of 32 and a pixel ratio of 1; every
  // other metric is 0.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return 1000;
      case PdmWidthMM:
      case PdmHeightMM:
        return 265;
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(TextRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    // Only text items are recorded; every other drawing call is accepted and dropped.
    void drawTextItem(const QPointF&, const QTextItem& item) override {
      device_.drawn.push_back({item.text(), item.font()});
    }
    Type type() const override { return QPaintEngine::User; }

   private:
    TextRecorder& device_;
  };
  // The engine keeps a reference to this device and is built from *this when the device is
  // constructed.
  mutable Engine engine_{*this};
};

}  // namespace

// The result band's fonts as the grid draws them on the screen it is on: a
// grid font sized in pixels grows and shrinks by two points' worth of pixels
// at that screen's resolution, read by the grid itself (this test runs again
// on screens of 120 and 144 dpi with the other resolution tests).
TEST(InsurerGridText, ResultFontsFollowTheResolutionOfTheGridsScreen) {
  struct Row {
    int dpi;
    int premium, vehicle;  // pixels, for a grid font of 15 pixels
  };
  const Row rows[] = {{96, 18, 12}, {120, 18, 12}, {144, 19, 11}};

  MemTable ttu = test_support::insurer_table({"Balcia"});
  ttu.set_value(0, u"oc", 1234.5);
  ttu.set_value(0, u"pojazd", QStringLiteral("Audi A4"));
  InsurerGrid grid(&ttu);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(15);
  grid.setFont(font);
  grid.resize(360, 300);
  grid.show();
  QApplication::processEvents();

  // The dpi is read from the grid's own screen and rounded; a screen with no matching row, or no
  // screen, skips the test.
  const int dpi = grid.screen() ? qRound(grid.screen()->logicalDotsPerInchY()) : 0;
  const Row* row = nullptr;
  for (const Row& r : rows)
    if (r.dpi == dpi) row = &r;
  if (!row) GTEST_SKIP() << "no row for a screen of " << dpi << " dpi";

  const QModelIndex index = grid.model()->index(0, ttu.column_index(QStringLiteral("oc")));
  // The option is filled in from the grid, and one premium cell is painted through the grid's
  // delegate straight onto the recorder.
  QStyleOptionViewItem option;
  option.initFrom(&grid);
  option.widget = &grid;
  option.font = grid.font();
  option.rect = grid.visualRect(index);
  TextRecorder recorder;
  {
    // The painter is scoped, so painting ends before the recorded texts are read.
    QPainter painter(&recorder);
    grid.itemDelegate()->paint(&painter, option, index);
  }
  std::map<QString, int> pixels;
  // Each drawn text maps to the pixel size of its font; a text drawn twice keeps its last size.
  for (const TextRecorder::Drawn& d : recorder.drawn) pixels[d.text] = d.font.pixelSize();
  ASSERT_EQ(pixels.count(premium_text(1234.5)), 1u) << premium_text(1234.5).toStdString();
  ASSERT_EQ(pixels.count(QStringLiteral("Audi A4")), 1u);
  EXPECT_EQ(pixels[premium_text(1234.5)], row->premium) << dpi << " dpi";
  EXPECT_EQ(pixels[QStringLiteral("Audi A4")], row->vehicle) << dpi << " dpi";
}

TEST(InsurerGridRows, ARowGrowsWithALongVehicleDescription) {
  MemTable ttu = test_support::insurer_table({"Balcia", "Compensa"});
  InsurerGrid grid(&ttu);
  grid.resize(360, 600);
  grid.show();
  QApplication::processEvents();
  // With no vehicle text, both rows have the standard height.
  EXPECT_EQ(grid.rowHeight(0), kInsurerRowHeight);
  EXPECT_EQ(grid.rowHeight(1), kInsurerRowHeight);

  ttu.set_value(0, u"pojazd",
                QStringLiteral("SKODA Octavia III Kombi 1.6 TDI Ambition, 110 KM, diesel, 5 drzwi, 2015, "
                               "wersja wyposażenia z pakietem zimowym i hakiem holowniczym"));
  QApplication::processEvents();
  // The view row that holds table row 0 is chosen, whichever place sorting gave it.
  const int tall = grid.rowHeight(grid.table_row_at(0) == 0 ? 0 : 1);
  EXPECT_GT(tall, kInsurerRowHeight);
  // The whole description fits below the premium.
  const QFontMetrics metrics(vehicle_font(grid.font(), grid.logicalDpiY()));
  // The row must be at least as tall as the premium band plus three lines of the vehicle font.
  EXPECT_GE(tall, kPremiumHeight + 3 * metrics.height());
  // Narrower, it wraps into more lines and the row grows further.
  grid.resize(260, 600);
  QApplication::processEvents();
  EXPECT_GT(grid.rowHeight(grid.table_row_at(0) == 0 ? 0 : 1), tall);
}
