/*
 * Tests for the skin registry and for how skins are applied. Skins go into a registry by name, and
 * each skin carries a style name, named palettes with a default, and a style sheet. Applying a
 * skin to the application or to one widget sets that palette and style sheet, and an unknown skin
 * or palette name leaves everything as it was. The fixture registers the program's skins before
 * each test and unregisters them after. Tests that change the application's look hold an
 * ApplicationLookGuard for their whole length.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QWidget>
#include <memory>

#include "app/main_form.h"
#include "app/skin_style.h"
#include "app/skins.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "support/application_look_guard.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

using test_support::ApplicationLookGuard;

// SetUp registers everything again before each test, so a test that unregisters skins still hands
// the next test a full registry.
class Skins : public ::testing::Test {
 protected:
  void SetUp() override { register_program_skins(); }
  void TearDown() override { unregister_program_skins(); }
};

}  // namespace

TEST_F(Skins, ProgramRegistersItsFourSkins) {
  for (const QString& name : {kApplicationSkin, kSidePagesSkin, kBriskoSkin, kBriskoClassicSkin}) {
    const Skin* skin = skin_registry().find(name);
    ASSERT_NE(skin, nullptr) << name.toStdString();
    EXPECT_EQ(skin->name, name);
    EXPECT_EQ(skin->style_name, "Fusion");
    EXPECT_TRUE(skin->palettes.contains(skin->default_palette)) << name.toStdString();
    // No skin's style sheet may set a font, checked case-insensitively.
    EXPECT_FALSE(skin->style_sheet.contains("font", Qt::CaseInsensitive)) << name.toStdString();
  }
  EXPECT_TRUE(skin_registry().find("TheBezier")->palettes.contains("Gloom Gloom"));
}

TEST_F(Skins, OwnSkinsRegisterAndUnregisterByName) {
  UnregisterBriskoSkin();
  EXPECT_FALSE(skin_registry().contains("Brisko"));
  EXPECT_TRUE(skin_registry().contains("BriskoClassic"));
  // Unregistering Brisko left BriskoClassic in place, so each skin is removed by its own name
  // only.
  UnregisterBriskoClassicSkin();
  EXPECT_FALSE(skin_registry().contains("BriskoClassic"));
  UnregisterBriskoClassicSkin();  // a second time is harmless
  RegisterBriskoSkin();
  RegisterBriskoClassicSkin();
  EXPECT_TRUE(skin_registry().contains("Brisko"));
  EXPECT_TRUE(skin_registry().contains("BriskoClassic"));
}

TEST_F(Skins, UnregisterAtExitLeavesNoSkin) {
  // This unregisters the same skins that TearDown unregisters again afterwards.
  unregister_program_skins();
  EXPECT_TRUE(skin_registry().names().isEmpty());
}

// A registry of its own, apart from the program's one, so it starts empty and only the two
// registrations below fill it.
TEST(SkinRegistry, RefusesASkinWhoseStyleIsMissing) {
  SkinRegistry registry;
  Skin skin = brisko_skin();
  skin.style_name = "NoSuchStyle";
  EXPECT_FALSE(registry.register_skin(skin));
  EXPECT_FALSE(registry.contains("Brisko"));
  EXPECT_TRUE(registry.register_skin(brisko_skin()));
  EXPECT_EQ(registry.names(), QStringList{"Brisko"});
  EXPECT_TRUE(registry.register_skin(brisko_skin()));  // replaces, no duplicate
  EXPECT_EQ(registry.names().size(), 1);
}

// Called with no names, apply_application_skin picks TheBezier in its Gloom Gloom palette. The
// test checks that the palette reached both the application and the tool tips.
TEST_F(Skins, ApplicationWearsTheBezierInGloomGloom) {
  ApplicationLookGuard guard;
  ASSERT_TRUE(apply_application_skin(*qApp));
  const QPalette expected = skin_registry().find("TheBezier")->palettes.value("Gloom Gloom");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), expected.color(QPalette::Window));
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
            expected.color(QPalette::ToolTipBase));
  EXPECT_LT(expected.color(QPalette::Window).lightness(), 100);  // a dark palette
  EXPECT_EQ(qApp->styleSheet(), skin_registry().find("TheBezier")->style_sheet);
  // With a style sheet on, Qt wraps the style; without it the base shows.
  qApp->setStyleSheet(QString());
  // Only after the style sheet is cleared is the application's style the program's SkinStyle, and
  // Fusion is its base.
  auto* skin_style = qobject_cast<SkinStyle*>(QApplication::style());
  ASSERT_NE(skin_style, nullptr);
  EXPECT_EQ(skin_style->baseStyle()->name().toLower(), "fusion");
}

// Both refused calls must leave the application palette equal to the one saved before them.
TEST_F(Skins, UnknownSkinOrPaletteChangesNothing) {
  ApplicationLookGuard guard;
  const QPalette before = QApplication::palette();
  EXPECT_FALSE(apply_application_skin(*qApp, "NoSuchSkin"));
  EXPECT_FALSE(apply_application_skin(*qApp, "TheBezier", "No Such Palette"));
  EXPECT_EQ(QApplication::palette(), before);
  QWidget widget;
  EXPECT_FALSE(apply_widget_skin(&widget, "NoSuchSkin"));
  // A null widget is refused even with a registered skin name.
  EXPECT_FALSE(apply_widget_skin(nullptr, "Whiteprint"));
}

// With no palette named, the widget gets the skin's default palette and its style sheet.
TEST_F(Skins, WidgetWearsWhiteprint) {
  QWidget pages;
  ASSERT_TRUE(apply_widget_skin(&pages, "Whiteprint"));
  const Skin* skin = skin_registry().find("Whiteprint");
  EXPECT_EQ(pages.palette().color(QPalette::Window),
            skin->palettes.value(skin->default_palette).color(QPalette::Window));
  EXPECT_EQ(pages.styleSheet(), skin->style_sheet);
}

TEST_F(Skins, TheDataPagesSideTabsWearWhiteprintAndTheirPagesTheApplicationsSkin) {
  ApplicationLookGuard guard;
  ASSERT_TRUE(apply_application_skin(*qApp));
  test_support::TempFolder dir;
  platform::set_program_dir(dir.path());
  QStringList warnings;
  // Store warnings are gathered so that a failure to open the quote store shows them.
  TMainForm window(std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"),
                                                     [&](const QString& t) { warnings << t; }));
  ASSERT_TRUE(window.quote_store_open()) << warnings.join('\n').toStdString();

  QTabWidget* pg1 = window.findChild<QTabWidget*>("pg1");
  ASSERT_NE(pg1, nullptr);
  EXPECT_EQ(skin_of(pg1), "Whiteprint");
  const Skin* whiteprint = skin_registry().find("Whiteprint");
  const QPalette light = whiteprint->palettes.value(whiteprint->default_palette);
  EXPECT_EQ(skin_of(pg1->tabBar()), "Whiteprint");
  EXPECT_EQ(pg1->tabBar()->palette().color(QPalette::Window), light.color(QPalette::Window));
  EXPECT_EQ(pg1->tabBar()->styleSheet(), whiteprint->style_sheet);
  // The tabs stay tall enough for their rotated captions.
  EXPECT_TRUE(pg1->styleSheet().contains("min-height: 64px"));

  // The quote grid, the saved quotes and the tiles are controls of their own,
  // in the dark application skin.
  const QColor dark = QApplication::palette().color(QPalette::Window);
  // Unless the two palettes differ, the checks on the pages below could not tell the dark skin
  // from the light one.
  ASSERT_NE(dark, light.color(QPalette::Window));
  for (QWidget* page : {window.findChild<QWidget*>("tab_www"), window.findChild<QWidget*>("tab_save"), window.findChild<QWidget*>("tab_opc")}) {
    EXPECT_EQ(page->palette().color(QPalette::Window), dark) << page->objectName().toStdString();
    // The pages carry no skin of their own; their dark palette comes from the application.
    EXPECT_TRUE(skin_of(page).isEmpty());
  }
  // The main window itself carries no skin; only pg1 and its tab bar wear Whiteprint.
  EXPECT_TRUE(skin_of(&window).isEmpty());
  window.close_program();
}
