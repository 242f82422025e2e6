/*
 * Tests for the font standardisation code, in two parts. The pure rules come first: deciding and
 * applying a dialog font, converting between points and pixels, rounding in `mul_div`, recentring
 * and clamping a window, and the warning text. Then `StandardizeFormFont` and `RescaleDialog` are
 * run over real widget trees, checking that faces, heights, size limits and positions follow those
 * rules. The font-height adjustment is state shared by every test, so tests that change it hold an
 * `AdjustmentGuard` to restore it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "app/font_standardisation.h"
#include "support/application_look_guard.h"

namespace {

// Sets the shared adjustment for one test and puts the old one back.
class AdjustmentGuard {
 public:
  // The current value is read before the new one is set, so the destructor restores the value from
  // before the test even when an assertion fails partway through.
  explicit AdjustmentGuard(int value) : saved_(font_height_adjustment()) {
    set_font_height_adjustment(value);
  }
  ~AdjustmentGuard() { set_font_height_adjustment(saved_); }

 private:
  int saved_;
};

// A pixel-sized font. `height_of` reads it as a negative pixel height, so `pixel_font(f, 11)`
// compares as -11.
QFont pixel_font(const QString& family, int pixels) {
  QFont f(family);
  f.setPixelSize(pixels);
  return f;
}

// A point-sized font. It is converted with the widget's dpi before comparing; for example, 8 pt at
// 96 dpi compares as -11.
QFont point_font(const QString& family, int points) {
  QFont f(family);
  f.setPointSize(points);
  return f;
}

// Reads the height at the widget's own logical dpi. Point-sized and pixel-sized fonts therefore
// compare in one unit, the negative pixel heights such as -15 used below.
int height_of(const QWidget* w) { return dialog_font_of(w->font(), w->logicalDpiY()).height; }

}  // namespace

// ---- pure rules ---------------------------------------------------------------

TEST(FontRules, DialogFontDecisionTable) {
  // `font` is the control's current font as {face, negative pixel height, points}. `face` is the
  // system face, `old_size` and `old_face` describe the designed font, and `height` is the target
  // height.
  struct Case {
    const char* what;
    DialogFont font;
    QString face;
    int old_size;
    QString old_face;
    int height;
    bool change_face, change_height;
  };
  const QString F = "Noto Sans";
  // Reading across a row: Tahoma at 12 pt against a designed Tahoma 8 pt takes the system face but
  // keeps its size. An empty system face or a zero height blocks that part of the change. With no
  // old face, only the two classic faces count as designed. Face names are compared
  // case-sensitively.
  const Case cases[] = {
      {"window face, 8 pt", {"Tahoma", -11, 8}, F, 8, "Tahoma", -15, true, true},
      {"window face, window size", {"Tahoma", -13, 10}, F, 10, "Tahoma", -15, true, true},
      {"other face keeps all", {"Arial", -16, 12}, F, 8, "Tahoma", -15, false, false},
      {"window face, other size: face only", {"Tahoma", -16, 12}, F, 8, "Tahoma", -15, true, false},
      {"other face at 8 pt keeps all", {"Arial", -11, 8}, F, 8, "Tahoma", -15, false, false},
      {"system face already, 8 pt: height", {F, -11, 8}, F, 8, "Tahoma", -15, false, true},
      {"already right", {F, -15, 11}, F, 11, "Tahoma", -15, false, false},
      {"empty system face", {"Tahoma", -11, 8}, "", 8, "Tahoma", -15, false, false},
      {"height 0 changes no height", {"Tahoma", -11, 8}, F, 8, "Tahoma", 0, true, false},
      {"no old face: classic face", {"MS Shell Dlg 2", -11, 8}, F, 8, "", -15, true, true},
      {"no old face: MS Sans Serif", {"MS Sans Serif", -11, 8}, F, 8, "", -15, true, true},
      {"no old face: other face", {"Arial", -11, 8}, F, 8, "", -15, false, false},
      {"old size 0: only 8 pt", {"Tahoma", -13, 10}, F, 0, "Tahoma", -15, true, false},
      {"positive height compares points", {F, -11, 8}, F, 8, "Tahoma", 8, false, false},
      {"positive height differs", {F, -11, 8}, F, 8, "Tahoma", 10, false, true},
      {"face compare is exact", {"tahoma", -11, 8}, F, 8, "Tahoma", -15, false, false},
  };
  // Each failure is tagged with the case's label, because the table has no other identifier.
  for (const auto& c : cases) {
    const FontChange change = decide_dialog_font(c.font, c.face, c.old_size, c.old_face, c.height);
    EXPECT_EQ(change.change_face, c.change_face) << c.what;
    EXPECT_EQ(change.change_height, c.change_height) << c.what;
  }
}

TEST(FontRules, ApplyingTheDecisionSetsFaceAndBothHeightUnits) {
  // Tahoma -11/8 with target -15 at 96 dpi becomes Noto Sans -15, and 15*72/96 = 11.25 rounds to
  // 11 pt.
  const DialogFont out = apply_dialog_font({"Tahoma", -11, 8}, "Noto Sans", 8, "Tahoma", -15, 96);
  EXPECT_EQ(out.face, "Noto Sans");
  EXPECT_EQ(out.height, -15);
  EXPECT_EQ(out.points, 11);

  // A positive target is in points: 10 pt at 96 dpi is 13.33 px, which gives -13.
  const DialogFont by_points = apply_dialog_font({"Noto Sans", -11, 8}, "Noto Sans", 8, "", 10, 96);
  EXPECT_EQ(by_points.points, 10);
  EXPECT_EQ(by_points.height, -13);

  // A 40-character face is cut to its first 31 characters.
  const QString long_face(40, 'x');
  EXPECT_EQ(apply_dialog_font({"Tahoma", -11, 8}, long_face, 8, "Tahoma", -15, 96).face,
            QString(31, 'x'));
  // A face that differs from the designed one keeps both its face and its height.
  const DialogFont kept = apply_dialog_font({"Arial", -16, 12}, "Noto Sans", 8, "Tahoma", -15, 96);
  EXPECT_EQ(kept.face, "Arial");
  EXPECT_EQ(kept.height, -16);
}

TEST(FontRules, HeightConversionsAndAdjustment) {
  struct Case {
    int height;
    double dpi;
    int negative_pixels;
  };
  // Positive heights are points, converted with the dpi and rounded: 8*96/72 = 10.67 gives -11,
  // and 10*120/72 = 16.67 gives -17. Negative heights are already pixels and pass through at any
  // dpi, and 0 stays 0.
  const Case cases[] = {{8, 96, -11}, {9, 96, -12}, {10, 120, -17}, {-12, 96, -12},
                        {-12, 144, -12}, {0, 96, 0}, {12, 72, -12}};
  for (const auto& c : cases)
    EXPECT_EQ(negative_pixel_height(c.height, c.dpi), c.negative_pixels) << c.height << "@" << c.dpi;
  // The reverse conversion: 11*72/96 = 8.25 gives 8, and 15*72/96 = 11.25 gives 11. A positive
  // input is already in points and is returned as is.
  EXPECT_EQ(points_from_pixel_height(-11, 96), 8);
  EXPECT_EQ(points_from_pixel_height(-15, 96), 11);
  EXPECT_EQ(points_from_pixel_height(9, 96), 9);

  // A pixel-sized system font gets 3 pixels taller...
  EXPECT_EQ(standard_font_height(-12, 3, 96), -15);
  // ...and so does a point-sized one: 9 pt is 12 px at 96 dpi, never 9 - 3 = 6 pt.
  EXPECT_EQ(standard_font_height(9, 3, 96), -15);
  // With no adjustment, 9 pt is only converted: 12 px, so -12.
  EXPECT_EQ(standard_font_height(9, 0, 96), -12);
}

TEST(FontRules, ScaleFactorAndMulDiv) {
  // The ratio of the new height to the old one, 15/11 ≈ 1.3636. An old height of 0 gives 1.0
  // instead of a division by zero.
  EXPECT_NEAR(scale_factor(-15, -11), 1.3636, 1e-4);
  EXPECT_DOUBLE_EQ(scale_factor(-11, -11), 1.0);
  EXPECT_DOUBLE_EQ(scale_factor(-15, 0), 1.0);
  // The result is a*b/c rounded half away from zero: 8*15/11 = 10.9 gives 11, and 220*15/11 gives
  // exactly 300. A zero divisor or a result beyond 32 bits gives -1.
  EXPECT_EQ(mul_div(8, -15, -11), 11);
  EXPECT_EQ(mul_div(10, 3, 4), 8);    // 7.5 rounds away from zero
  EXPECT_EQ(mul_div(-10, 3, 4), -8);
  EXPECT_EQ(mul_div(220, -15, -11), 300);
  EXPECT_EQ(mul_div(1, 1, 0), -1);
  EXPECT_EQ(mul_div(2000000000, 3, 2), -1);  // beyond 32 bits, as MulDiv reports it
}

// Only `Designed` moves, by half the growth: 200 px growing to 240 moves x from 100 to 80. The
// halving truncates toward zero, so growth of 41 moves 20 px and shrinkage of 39 moves 19 px back,
// giving x = 119.
TEST(FontRules, OnlyAWindowPlacedAsDesignedIsRecentred) {
  // The centred ones are centred by Qt when shown, after the rescale.
  const QRect before(100, 100, 200, 100);
  struct Case {
    QRect after;
    WindowPlacement placement;
    QPoint expected;
  };
  const Case cases[] = {
      {QRect(100, 100, 240, 120), WindowPlacement::Designed, {80, 90}},
      {QRect(100, 100, 241, 121), WindowPlacement::Designed, {80, 90}},    // 41/2 -> 20
      {QRect(100, 100, 161, 81), WindowPlacement::Designed, {119, 109}},   // -39/2 -> -19
      {QRect(100, 100, 240, 120), WindowPlacement::ScreenCenter, {100, 100}},
      {QRect(100, 100, 240, 120), WindowPlacement::DesktopCenter, {100, 100}},
      {QRect(100, 100, 240, 120), WindowPlacement::MainFormCenter, {100, 100}},
      {QRect(100, 100, 240, 120), WindowPlacement::OwnerFormCenter, {100, 100}},
      {QRect(100, 100, 240, 120), WindowPlacement::Default, {100, 100}},
      {QRect(100, 100, 240, 120), WindowPlacement::DefaultPosOnly, {100, 100}},
      {QRect(100, 100, 240, 120), WindowPlacement::DefaultSizeOnly, {100, 100}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(recentred_position(before, c.after, c.placement), c.expected)
        << static_cast<int>(c.placement) << " " << c.after.width() << "x" << c.after.height();
}

// A dialog with a parent is centred on its owner, and a parentless one on the screen. A plain
// widget gets `Default`, and a parentless dialog that has been moved counts as `Designed`.
TEST(FontRules, PlacementOfAWindowFollowsWhatPlacedIt) {
  QWidget owner;
  QDialog centred_on_owner(&owner);
  EXPECT_EQ(placement_of(&centred_on_owner), WindowPlacement::OwnerFormCenter);
  QDialog centred_on_screen;
  EXPECT_EQ(placement_of(&centred_on_screen), WindowPlacement::ScreenCenter);
  QWidget plain_window;
  EXPECT_EQ(placement_of(&plain_window), WindowPlacement::Default);
  QDialog placed;
  placed.move(40, 30);
  EXPECT_EQ(placement_of(&placed), WindowPlacement::Designed);
}

TEST(FontRules, ClampingKeepsTheWindowOnTheWorkArea) {
  struct Case {
    QPoint position;
    QSize size;
    std::optional<QRect> area;
    QPoint expected;
  };
  // Cases run against an area at the origin and an offset one. A window wider than the area is
  // pinned to its left edge. With no area, only negative coordinates are pulled back to 0.
  const QRect area(0, 0, 1000, 800);
  const QRect offset_area(100, 50, 800, 600);
  const Case cases[] = {
      {{900, 100}, {200, 100}, area, {800, 100}},   // right edge pulled in
      {{10, 750}, {100, 100}, area, {10, 700}},     // bottom edge pulled in
      {{50, 0}, {1200, 100}, area, {0, 0}},         // wider than the area: left edge wins
      {{300, -40}, {100, 100}, area, {300, 0}},
      {{50, 20}, {100, 100}, offset_area, {100, 50}},
      {{850, 620}, {100, 100}, offset_area, {800, 550}},
      {{10, 10}, {100, 100}, area, {10, 10}},       // inside: untouched
      {{-5, -7}, {100, 100}, std::nullopt, {0, 0}},  // no monitor: only non-negative
      {{2000, 3000}, {100, 100}, std::nullopt, {2000, 3000}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(clamped_position(c.position, c.size, c.area), c.expected)
        << c.position.x() << "," << c.position.y();
}

// The text is compared byte for byte, so any change to its wording fails this test.
TEST(FontRules, WarningTextIsExact) {
  EXPECT_EQ(autoscroll_form_warning("Form1"),
            "WARNING: StandardizeFormFont: Form \"Form1\" is set to AutoScroll. Form designed size "
            "will be suseptable to changes in Windows form caption height (e.g. 2000 vs XP).");
}

TEST(FontRules, SharedStateDefaults) {
  // No guard is active here, so this checks the default value of 0. The form scale is restored so
  // later tests see the value they started with.
  EXPECT_EQ(font_height_adjustment(), 0);
  const double saved = form_scale();
  set_form_scale(1.25);
  EXPECT_DOUBLE_EQ(form_scale(), 1.25);
  set_form_scale(saved);
}

// ---- widgets ------------------------------------------------------------------

TEST(StandardizeFormFont, FollowsTheRulesOverAWidgetTree) {
  // An adjustment of 3 makes the -12 target 3 px taller. The window's -11 becomes -15, giving the
  // factor -15/-11.
  AdjustmentGuard adjustment(3);
  QWidget window;
  window.setObjectName("test_dlg");
  window.setFont(pixel_font("Tahoma", 11));
  auto* inherits = new QLabel("a", &window);
  auto* arial = new QLabel("b", &window);
  arial->setFont(point_font("Arial", 12));
  auto* window_face_8pt = new QLabel("c", &window);
  window_face_8pt->setFont(point_font("Tahoma", 8));
  auto* toolbar = new QWidget(&window);
  // The "tlb_" name prefix marks a component that ends up 3 px smaller than the window, at -12;
  // the label it owns gets the same height.
  toolbar->setObjectName("tlb_main");
  auto* toolbar_label = new QLabel("d", toolbar);
  // The status bar is expected to keep the application default font for its class rather than the
  // new face.
  auto* status = new QStatusBar(&window);

  const double factor = StandardizeFormFont(&window, "Noto Sans", -12);

  EXPECT_NEAR(factor, 15.0 / 11.0, 1e-9);  // -15 / -11
  EXPECT_EQ(window.font().family(), "Noto Sans");
  EXPECT_EQ(height_of(&window), -15);
  EXPECT_EQ(inherits->font().family(), "Noto Sans");
  EXPECT_EQ(height_of(inherits), -15);
  EXPECT_EQ(window_face_8pt->font().family(), "Noto Sans");
  EXPECT_EQ(height_of(window_face_8pt), -15);
  // Another face keeps face and (scaled) size: the rule leaves it alone.
  EXPECT_EQ(arial->font().family(), "Arial");
  // Arial 12 pt is scaled by 15/11: 16.36 rounds to 16 pt.
  EXPECT_EQ(arial->font().pointSize(), 16);
  // "tlb_" components are 3 pixels smaller, and so is what they own.
  EXPECT_EQ(toolbar->font().family(), "Noto Sans");
  EXPECT_EQ(height_of(toolbar), -12);
  EXPECT_EQ(height_of(toolbar_label), -12);
  EXPECT_EQ(status->font(), QApplication::font(status));
}

TEST(StandardizeFormFont, ReachesEveryControlUnderAnApplicationStyleSheet) {
  // Under a style sheet Qt hands a window's new font to none of the controls
  // it already has; the program's skin has one.
  test_support::ApplicationLookGuard look;
  // The guard restores the application's style sheet and font when the test ends, so this sheet
  // does not leak into later tests.
  qApp->setStyleSheet("QPushButton { padding: 3px 10px; }");
  AdjustmentGuard adjustment(3);
  QWidget window;
  // Segoe UI at 13 px is not the classic 8 pt font, but it is the window's own face, so it still
  // takes the new face and height: -18 - 3 = -21.
  window.setFont(pixel_font("Segoe UI", 13));  // not the classic 8 points
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new QWidget(&window);
  auto* nested = new QLabel("Login:", panel);
  // Created without a parent and reparented by the layout, so it is reached even though it was
  // never a child at construction.
  auto* reparented = new QLabel("Hasło:");
  layout->addWidget(panel);
  layout->addWidget(reparented);
  auto* button = new QPushButton("OK", &window);
  auto* own = new QLabel("Arial", &window);
  own->setFont(point_font("Arial", 12));

  StandardizeFormFont(&window, "DejaVu Serif", -18);

  for (const QWidget* w : {static_cast<const QWidget*>(panel), static_cast<const QWidget*>(nested),
                           static_cast<const QWidget*>(reparented), static_cast<const QWidget*>(button)}) {
    EXPECT_EQ(w->font().family(), "DejaVu Serif");
    EXPECT_EQ(height_of(w), -21);
  }
  EXPECT_EQ(own->font().family(), "Arial");  // a font of its own keeps its face
  // Showing polishes the widgets under the style sheet; the heights are checked again to be sure
  // the polish keeps them.
  window.show();
  EXPECT_EQ(height_of(nested), -21);
  EXPECT_EQ(height_of(reparented), -21);
}

TEST(StandardizeFormFont, PointSizedFontsGrowInsteadOfShrinking) {
  AdjustmentGuard adjustment(3);
  QWidget window;
  window.setFont(point_font("Tahoma", 8));
  auto* label = new QLabel("x", &window);
  const double dpi = window.logicalDpiY();
  // 9 pt converted at the actual dpi, then 3 px taller. Using the real dpi keeps this test valid
  // on any display.
  const int expected = negative_pixel_height(9, dpi) - 3;

  const double factor = StandardizeFormFont(&window, "Noto Sans", 9);  // a 9 pt desktop font

  EXPECT_EQ(height_of(&window), expected);
  EXPECT_EQ(height_of(label), expected);
  EXPECT_LT(expected, negative_pixel_height(8, dpi));  // larger than designed
  EXPECT_GT(factor, 1.0);
}

TEST(StandardizeFormFont, ReturnsOneAndChangesNothingWithoutAWindow) {
  EXPECT_DOUBLE_EQ(StandardizeFormFont(nullptr), 1.0);
  EXPECT_DOUBLE_EQ(StandardizeFormFont(nullptr, "Noto Sans", -12), 1.0);
}

TEST(RescaleDialog, PlacedWindowKeepsItsCentreAndHandPlacedControlsScale) {
  QWidget window;
  window.setGeometry(100, 100, 220, 110);
  auto* button = new QPushButton("OK", &window);
  button->setGeometry(10, 20, 80, 30);

  // The arguments are the new height (-15) and the old one (-11), a factor of 15/11. The window
  // goes from 220x110 to 300x150. The button works out as 10→13.6→14, 20→27.3→27, 80→109.1→109 and
  // 30→40.9→41.
  RescaleDialog(&window, -15, -11);

  EXPECT_EQ(window.size(), QSize(300, 150));
  EXPECT_EQ(window.pos(), QPoint(60, 80));  // grew 80 x 40: moved 40 left, 20 up
  EXPECT_EQ(button->geometry(), QRect(14, 27, 109, 41));
}

TEST(RescaleDialog, WindowIsPulledBackOntoTheWorkArea) {
  QWidget window;
  const QRect area = window.screen()->availableGeometry();
  // Placed 100 px from the right edge and then grown to 300 px, it would overhang, so it is pulled
  // back until its frame ends exactly at the area's right edge.
  window.setGeometry(area.right() - 100, area.top() + 10, 220, 110);

  RescaleDialog(&window, -15, -11);

  EXPECT_EQ(window.size(), QSize(300, 150));
  EXPECT_EQ(window.frameGeometry().right(), area.right());
  EXPECT_GE(window.x(), area.left());
}

TEST(RescaleDialog, AWindowNeverGrowsBeyondTheWorkArea) {
  QWidget window;
  const QRect area = window.screen()->availableGeometry();
  // At 90% of the area, growing by 15/11 would exceed it. The size is instead capped to the room
  // left inside the area once the frame is subtracted.
  window.resize(area.width() * 9 / 10, area.height() * 9 / 10);

  RescaleDialog(&window, -15, -11);

  // Its frame too: the title bar and borders a desktop puts around it.
  const QMargins frame = expected_frame_margins(&window);
  // The top margin is larger than the bottom one because the title bar sits at the top.
  EXPECT_GT(frame.top(), frame.bottom());  // a caption
  EXPECT_EQ(window.size(), client_room(area, frame));
  EXPECT_LE(window.height() + frame.top() + frame.bottom(), area.height());

  // A fixed size is bounded the same way.
  QWidget fixed;
  fixed.setFixedSize(area.width() * 9 / 10, area.height() * 9 / 10);
  RescaleDialog(&fixed, -15, -11);
  EXPECT_EQ(fixed.size(), client_room(area, expected_frame_margins(&fixed)));
  // A fixed size is kept fixed after capping, with its minimum and maximum equal.
  EXPECT_EQ(fixed.minimumSize(), fixed.size());
  EXPECT_EQ(fixed.maximumSize(), fixed.size());
}

// A dialog laid out but never moved or resized keeps both attributes unset, so Qt sizes it from
// its layout and centres it when it is shown.
TEST(RescaleDialog, UnplacedDialogIsLeftForQtToSizeAndCentre) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Tekst"));

  RescaleDialog(&dialog, -15, -11);

  EXPECT_FALSE(dialog.testAttribute(Qt::WA_Moved));
  EXPECT_FALSE(dialog.testAttribute(Qt::WA_Resized));
}

TEST(RescaleDialog, DialogOfADesignedSizeGrowsAndQtCentresItOnItsOwner) {
  QWidget owner;
  owner.setGeometry(60, 40, 600, 400);
  owner.show();
  QDialog dialog(&owner);
  dialog.resize(220, 110);

  // The size scales, but the dialog stays unmoved, so Qt centres it on its owner when shown. The
  // check allows 2 px for rounding.
  RescaleDialog(&dialog, -15, -11);

  EXPECT_EQ(dialog.size(), QSize(300, 150));
  EXPECT_FALSE(dialog.testAttribute(Qt::WA_Moved));
  dialog.show();
  const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(RescaleDialog, DesignedSizeLimitsOfControlsGrowWithTheFont) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* tile = new QPushButton("Faktury");
  tile->setFixedSize(120, 120);
  auto* label = new QLabel("Skanowanie");
  label->setMinimumWidth(360);
  auto* bar = new QWidget;
  bar->setFixedHeight(8);
  auto* inner_part = new QWidget;
  inner_part->setObjectName("qt_inner");
  inner_part->setFixedSize(16, 16);
  for (QWidget* w : {static_cast<QWidget*>(tile), static_cast<QWidget*>(label), bar, inner_part})
    layout->addWidget(w);

  // Limits scale by 15/11: 120→163.6→164, 360→490.9→491 and 8→10.9→11. An unbounded maximum stays
  // `QWIDGETSIZE_MAX`, and the `qt_`-named part is left alone.
  RescaleDialog(&window, -15, -11);
  EXPECT_EQ(tile->minimumSize(), QSize(164, 164));
  EXPECT_EQ(tile->maximumSize(), QSize(164, 164));
  EXPECT_EQ(label->minimumWidth(), 491);
  EXPECT_EQ(label->maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_EQ(bar->minimumHeight(), 11);
  EXPECT_EQ(bar->maximumHeight(), 11);
  EXPECT_EQ(bar->maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_EQ(inner_part->maximumSize(), QSize(16, 16));  // Qt sizes its own parts

  // Back down again: a fixed size never has its maximum below its minimum.
  RescaleDialog(&window, -11, -15);
  EXPECT_EQ(tile->minimumSize(), QSize(120, 120));
  EXPECT_EQ(tile->maximumSize(), QSize(120, 120));
}

TEST(RescaleDialog, ZeroDivisorDoesNothing) {
  QWidget window;
  window.setGeometry(100, 100, 220, 110);
  window.setFont(pixel_font("Tahoma", 11));
  // An old height of 0 is the divisor, so both calls must leave the geometry and the font as they
  // were.
  RescaleDialog(&window, 0, 0);
  RescaleDialog(&window, -15, 0);
  EXPECT_EQ(window.geometry(), QRect(100, 100, 220, 110));
  EXPECT_EQ(window.font().pixelSize(), 11);
}

TEST(StandardizeFormFont, SystemFontEntryHandsToolBarsAndMenusTheWindowFont) {
  AdjustmentGuard adjustment(3);
  QMainWindow window;
  auto* bar = window.addToolBar("Narzędzia");
  auto* menu = new QMenu(&window);
  // With no arguments, the call is expected to use the system dialog font's height made 3 px
  // taller, so the expected factor is (height - 3) / old height.
  const SystemDialogFont system = ReadSystemDialogFont();
  ASSERT_LT(system.height, 0);
  const int old_height = height_of(&window);

  const double factor = StandardizeFormFont(&window);

  EXPECT_NEAR(factor, static_cast<double>(system.height - 3) / old_height, 1e-9);
  // The tool bar and the menu end up with exactly the window's font.
  EXPECT_EQ(bar->font(), window.font());
  EXPECT_EQ(menu->font(), window.font());
}

TEST(FindFontProperty, WidgetsHaveOnePlainObjectsNone) {
  QLabel label;
  label.setFont(point_font("Arial", 12));
  // A widget yields its font; a plain QObject and a null pointer yield an empty optional.
  const auto font = FindFontProperty(&label);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->family(), "Arial");
  QObject plain;
  EXPECT_FALSE(FindFontProperty(&plain).has_value());
  EXPECT_FALSE(FindFontProperty(nullptr).has_value());
}
