#pragma once
#include <QMap>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QString>
#include <QStringList>
#include <map>

class QApplication;
class QTabWidget;
class QWidget;

// The program's look: named skins, each a Qt style with named palettes and a
// style sheet. The application wears "TheBezier" in its "Gloom Gloom"
// palette, the data page's side tabs "Whiteprint"; "Brisko" and
// "BriskoClassic" are the program's own skins, registered so that any widget
// can pick them by name.
//
// Nothing here runs from a static initialiser: call register_program_skins()
// once the QApplication exists.

inline const QString kApplicationSkin = QStringLiteral("TheBezier");
inline const QString kApplicationPalette = QStringLiteral("Gloom Gloom");
inline const QString kSidePagesSkin = QStringLiteral("Whiteprint");
inline const QString kBriskoSkin = QStringLiteral("Brisko");
inline const QString kBriskoClassicSkin = QStringLiteral("BriskoClassic");

struct Skin {
  QString name;
  QString style_name = QStringLiteral("Fusion");
  QMap<QString, QPalette> palettes;  // by palette name
  QString default_palette;           // used when no palette is named
  QString style_sheet;               // colours and borders only, never fonts
};

class SkinRegistry {
 public:
  // Adds or replaces a skin by name. Refused (false) when its style is not
  // available in this Qt, so a skin that cannot be drawn is never offered.
  bool register_skin(Skin skin);
  bool unregister_skin(const QString& name);
  bool contains(const QString& name) const;
  const Skin* find(const QString& name) const;
  QStringList names() const;

 private:
  std::map<QString, Skin> skins_;
};

// The program's one registry, created on first use.
SkinRegistry& skin_registry();

// The skins themselves.
Skin the_bezier_skin();
Skin whiteprint_skin();
Skin brisko_skin();
Skin brisko_classic_skin();

void RegisterBriskoSkin();
void RegisterBriskoClassicSkin();
void UnregisterBriskoSkin();
void UnregisterBriskoClassicSkin();

// Registers every skin the program uses or carries; unregister at exit.
void register_program_skins();
void unregister_program_skins();

// Puts a registered skin on the whole application (tool tips included).
// False, and nothing changed, for an unknown skin or palette.
bool apply_application_skin(QApplication& app, const QString& skin_name = kApplicationSkin,
                            const QString& palette_name = kApplicationPalette);

// Puts a registered skin on one widget and its children.
bool apply_widget_skin(QWidget* widget, const QString& skin_name,
                       const QString& palette_name = QString());

// Puts a registered skin on a page control's tabs only: its pages are
// controls of their own and keep the application's skin.
bool apply_page_control_skin(QTabWidget* pages, const QString& skin_name,
                             const QString& palette_name = QString());

// The style's icon `glyph` for a control drawn on `on` (a tab bar, say), in
// the skin `on` wears: its ink stands out from that skin's surfaces. The
// application's style would raise it against the application's skin, which
// on the data page's light side tabs is the wrong way.
QIcon skin_icon(const QWidget* on, QStyle::StandardPixmap glyph);

// The name of the skin put on `widget`, empty when it wears the application's.
QString skin_of(const QWidget* widget);
