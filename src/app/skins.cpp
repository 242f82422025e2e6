/*
 * Builds the program's skins, keeps them by name in one process-wide registry, and puts a
 * registered skin on the application, one widget or a tab bar. register_program_skins fills the
 * registry from the skin functions, which go through single_palette_skin and make_palette. Each
 * apply function then calls resolve to find the skin and its palette, makes a new style with
 * create_skin_style, and sets the style, palette and style sheet. Widgets also get the skin's name
 * as a dynamic property, which skin_of reads back. Registration must come first: resolve finds
 * only registered skins, so before that every apply call returns false.
 */
#include "app/skins.h"

#include "app/skin_style.h"

#include <QApplication>
#include <QColor>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QWidget>
#include <optional>

namespace {

// The skin functions fill this positionally with fifteen colours, so field order is colour order;
// reordering the fields silently swaps roles in every skin.
struct PaletteColours {
  QColor window, window_text, base, alternate_base, tool_tip_base, tool_tip_text, text, button,
      button_text, bright_text, link, highlight, highlighted_text, placeholder, disabled_text;
};

// Starts from a default QPalette, so roles not set here (Mid, Light, Dark and the rest) keep Qt's
// defaults.
QPalette make_palette(const PaletteColours& c) {
  QPalette p;
  p.setColor(QPalette::Window, c.window);
  p.setColor(QPalette::WindowText, c.window_text);
  p.setColor(QPalette::Base, c.base);
  p.setColor(QPalette::AlternateBase, c.alternate_base);
  p.setColor(QPalette::ToolTipBase, c.tool_tip_base);
  p.setColor(QPalette::ToolTipText, c.tool_tip_text);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::Button, c.button);
  p.setColor(QPalette::ButtonText, c.button_text);
  p.setColor(QPalette::BrightText, c.bright_text);
  p.setColor(QPalette::Link, c.link);
  p.setColor(QPalette::Highlight, c.highlight);
  p.setColor(QPalette::HighlightedText, c.highlighted_text);
  p.setColor(QPalette::PlaceholderText, c.placeholder);
  // Must follow the calls above: setColor without a group writes every group, and would overwrite
  // these disabled colours if it came later.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, c.disabled_text);
  return p;
}

// Which skin a widget wears, for whoever asks later.
constexpr const char* kSkinProperty = "velmaro_skin";

// Case-insensitive, so "fusion" and "Fusion" both pass.
bool style_available(const QString& style_name) {
  return QStyleFactory::keys().contains(style_name, Qt::CaseInsensitive);
}

// `skin` points into the registry's map; it is only used inside the apply call that resolved it,
// before any unregister could remove it.
struct ResolvedSkin {
  const Skin* skin;
  QPalette palette;
};

// An empty palette_name falls back to the skin's default_palette. For example, ("TheBezier", "")
// finds "Gloom Gloom", while ("Whiteprint", "Gloom Gloom") gives nullopt because Whiteprint has
// only "Default".
std::optional<ResolvedSkin> resolve(const QString& skin_name, const QString& palette_name) {
  const Skin* skin = skin_registry().find(skin_name);
  if (!skin) return std::nullopt;
  const QString wanted = palette_name.isEmpty() ? skin->default_palette : palette_name;
  const auto it = skin->palettes.constFind(wanted);
  if (it == skin->palettes.constEnd()) return std::nullopt;
  return ResolvedSkin{skin, *it};
}

// A fresh style is made for each widget; if none can be made, it returns false before the widget
// is touched.
bool wear(QWidget* widget, const ResolvedSkin& resolved) {
  QStyle* style = create_skin_style(resolved.skin->style_name);
  if (!style) return false;
  style->setParent(widget);  // a widget's style is not owned by it otherwise
  widget->setStyle(style);
  widget->setPalette(resolved.palette);
  widget->setStyleSheet(resolved.skin->style_sheet);
  return true;
}

// Every skin of the program has one palette, which is also its default.
Skin single_palette_skin(const QString& name, const QString& palette_name, const PaletteColours& colours,
                         const QString& style_sheet = QString()) {
  // style_name keeps Skin's default, so every skin built here asks for Fusion.
  Skin skin;
  skin.name = name;
  skin.default_palette = palette_name;
  skin.palettes.insert(palette_name, make_palette(colours));
  skin.style_sheet = style_sheet;
  return skin;
}

}  // namespace

// A skin with an empty name, or whose style QStyleFactory lacks, is refused. A skin with an
// existing name replaces the old one.
bool SkinRegistry::register_skin(Skin skin) {
  if (skin.name.isEmpty() || !style_available(skin.style_name)) return false;
  // Copied first because `skin` is moved into the map on the next line.
  const QString name = skin.name;
  skins_.insert_or_assign(name, std::move(skin));
  return true;
}

// False for a name that was never registered.
bool SkinRegistry::unregister_skin(const QString& name) { return skins_.erase(name) > 0; }

bool SkinRegistry::contains(const QString& name) const { return skins_.count(name) > 0; }

const Skin* SkinRegistry::find(const QString& name) const {
  const auto it = skins_.find(name);
  return it == skins_.end() ? nullptr : &it->second;
}

// Names come in std::map order (QString's operator<, case-sensitive), e.g. "Brisko",
// "BriskoClassic", "TheBezier", "Whiteprint".
QStringList SkinRegistry::names() const {
  QStringList out;
  for (const auto& [name, skin] : skins_) out.append(name);
  return out;
}

// A function-local static, so it is built on the first call, after any QApplication that exists by
// then.
SkinRegistry& skin_registry() {
  static SkinRegistry registry;
  return registry;
}

Skin the_bezier_skin() {
  // The fifteen colours follow PaletteColours' field order, from window to disabled_text.
  return single_palette_skin(kApplicationSkin, kApplicationPalette,
      {QColor(0x2d, 0x2f, 0x33), QColor(0xe6, 0xe6, 0xe6),
       QColor(0x1f, 0x21, 0x24), QColor(0x29, 0x2b, 0x2f),
       QColor(0x3a, 0x3d, 0x42), QColor(0xf0, 0xf0, 0xf0),
       QColor(0xe6, 0xe6, 0xe6), QColor(0x36, 0x39, 0x3e),
       QColor(0xe6, 0xe6, 0xe6), QColor(0xff, 0x6b, 0x6b),
       QColor(0x6c, 0xb4, 0xff), QColor(0x4a, 0x90, 0xd9),
       QColor(0xff, 0xff, 0xff), QColor(0x8a, 0x8d, 0x91),
       QColor(0x7a, 0x7d, 0x82)},
      QStringLiteral(
          "QToolTip { border: 1px solid #4a90d9; }\n"
          "QPushButton { border: 1px solid #4b4f55; border-radius: 4px; padding: 3px 10px; }\n"
          "QPushButton:hover { border-color: #4a90d9; }\n"));
}

Skin whiteprint_skin() {
  return single_palette_skin(kSidePagesSkin, QStringLiteral("Default"),
      {QColor(0xf7, 0xf9, 0xfc), QColor(0x1b, 0x2a, 0x3a),
       QColor(0xff, 0xff, 0xff), QColor(0xee, 0xf2, 0xf7),
       QColor(0xff, 0xff, 0xe8), QColor(0x1b, 0x2a, 0x3a),
       QColor(0x1b, 0x2a, 0x3a), QColor(0xee, 0xf2, 0xf7),
       QColor(0x1b, 0x2a, 0x3a), QColor(0xc0, 0x39, 0x2b),
       QColor(0x2f, 0x6f, 0xb3), QColor(0x2f, 0x6f, 0xb3),
       QColor(0xff, 0xff, 0xff), QColor(0x8a, 0x96, 0xa3),
       QColor(0xa0, 0xa8, 0xb2)},
      QStringLiteral(
          "QTabBar::tab { background: #eef2f7; color: #1b2a3a; border: 1px solid #c9d3de; padding: 6px; }\n"
          "QTabBar::tab:selected { background: #ffffff; border-color: #2f6fb3; }\n"));
}

Skin brisko_skin() {
  return single_palette_skin(kBriskoSkin, QStringLiteral("Default"),
      {QColor(0xf4, 0xf6, 0xf2), QColor(0x22, 0x2b, 0x22),
       QColor(0xff, 0xff, 0xff), QColor(0xec, 0xf1, 0xe8),
       QColor(0xfd, 0xfd, 0xe9), QColor(0x22, 0x2b, 0x22),
       QColor(0x22, 0x2b, 0x22), QColor(0xe6, 0xec, 0xe1),
       QColor(0x22, 0x2b, 0x22), QColor(0xc0, 0x39, 0x2b),
       QColor(0x2e, 0x7d, 0x4f), QColor(0x3b, 0x8b, 0x5a),
       QColor(0xff, 0xff, 0xff), QColor(0x8c, 0x95, 0x8a),
       QColor(0xa3, 0xaa, 0xa1)},
      QStringLiteral(
          "QPushButton { border: 1px solid #3b8b5a; border-radius: 3px; padding: 3px 10px; }\n"));
}

Skin brisko_classic_skin() {
  return single_palette_skin(kBriskoClassicSkin, QStringLiteral("Default"),
      {QColor(0xec, 0xec, 0xec), QColor(0x1e, 0x1e, 0x1e),
       QColor(0xff, 0xff, 0xff), QColor(0xf3, 0xf3, 0xf3),
       QColor(0xff, 0xff, 0xe1), QColor(0x1e, 0x1e, 0x1e),
       QColor(0x1e, 0x1e, 0x1e), QColor(0xe1, 0xe1, 0xe1),
       QColor(0x1e, 0x1e, 0x1e), QColor(0xc0, 0x00, 0x00),
       QColor(0x33, 0x66, 0xaa), QColor(0x33, 0x66, 0xaa),
       QColor(0xff, 0xff, 0xff), QColor(0x90, 0x90, 0x90),
       QColor(0xa0, 0xa0, 0xa0)});
}

// The register result is dropped: where Fusion is missing, the skin is simply absent and later
// apply calls with its name return false.
void RegisterBriskoSkin() { skin_registry().register_skin(brisko_skin()); }
void RegisterBriskoClassicSkin() { skin_registry().register_skin(brisko_classic_skin()); }
void UnregisterBriskoSkin() { skin_registry().unregister_skin(kBriskoSkin); }
void UnregisterBriskoClassicSkin() { skin_registry().unregister_skin(kBriskoClassicSkin); }

void register_program_skins() {
  skin_registry().register_skin(the_bezier_skin());
  skin_registry().register_skin(whiteprint_skin());
  RegisterBriskoSkin();
  RegisterBriskoClassicSkin();
}

// Removes the skins in the reverse of registration; each removal is independent, and a missing
// name is ignored.
void unregister_program_skins() {
  UnregisterBriskoClassicSkin();
  UnregisterBriskoSkin();
  skin_registry().unregister_skin(kSidePagesSkin);
  skin_registry().unregister_skin(kApplicationSkin);
}

// Both the lookup and the style creation happen before anything is set, so a failure leaves the
// application's look unchanged.
bool apply_application_skin(QApplication& app, const QString& skin_name,
                            const QString& palette_name) {
  const auto resolved = resolve(skin_name, palette_name);
  if (!resolved) return false;
  QStyle* style = create_skin_style(resolved->skin->style_name);
  if (!style) return false;
  QApplication::setStyle(style);  // the application owns it from here
  QApplication::setPalette(resolved->palette);
  QToolTip::setPalette(resolved->palette);  // hints wear the same skin
  app.setStyleSheet(resolved->skin->style_sheet);
  return true;
}

// The property is set only after the skin was worn, so skin_of never names a skin that failed to
// apply.
bool apply_widget_skin(QWidget* widget, const QString& skin_name, const QString& palette_name) {
  if (!widget) return false;
  const auto resolved = resolve(skin_name, palette_name);
  if (!resolved || !wear(widget, *resolved)) return false;
  widget->setProperty(kSkinProperty, skin_name);
  return true;
}

// The name goes on both the tab bar and the page control, so skin_of gives the same answer for
// either.
bool apply_page_control_skin(QTabWidget* pages, const QString& skin_name, const QString& palette_name) {
  if (!pages) return false;
  const auto resolved = resolve(skin_name, palette_name);
  // A palette set on the page control would reach every control on its
  // pages; the tab bar alone is drawn in the skin.
  if (!resolved || !wear(pages->tabBar(), *resolved)) return false;
  pages->tabBar()->setProperty(kSkinProperty, skin_name);
  pages->setProperty(kSkinProperty, skin_name);
  return true;
}

// With no widget, it uses the application's style. Otherwise it uses the widget's own style, which
// is the skin's style when wear set one.
QIcon skin_icon(const QWidget* on, QStyle::StandardPixmap glyph) {
  if (!on) return QApplication::style()->standardIcon(glyph);
  return on->style()->standardIcon(glyph, nullptr, on);
}

// Only the widget a skin was applied to carries the property. Its children draw in that skin but
// report empty, as does a null widget.
QString skin_of(const QWidget* widget) {
  return widget ? widget->property(kSkinProperty).toString() : QString();
}
