#pragma once
#include <QColor>
#include <QIcon>
#include <QProxyStyle>
#include <initializer_list>

// The style every skin draws with: Qt's own style of the skin, except that
// check boxes, radio buttons, arrows and the style's icons always stand out
// from what they are drawn on. A style drawn for light backgrounds outlines
// an unticked box in a shade of the window's colour, which on a dark palette
// is the colour of the row around it, and draws its icons in dark ink.
// Masked fields show every character as "*", in every field and editor alike.
class SkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Takes `base` (Qt's style of the skin) over.
  explicit SkinStyle(QStyle* base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* return_data = nullptr) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// The character a masked field shows for each one typed.
inline constexpr char16_t kPasswordCharacter = u'*';

// Contrast the indicators and arrows keep from every background they are
// drawn on: at least this for marks the agent acts on, and a lower one for
// disabled ones, which still show but stand back.
inline constexpr double kIndicatorContrast = 4.5;
inline constexpr double kDisabledIndicatorContrast = 3.0;
// The style's icons against the surfaces they sit on (buttons, fields, the
// window): their ink is raised to this where it is fainter.
inline constexpr double kIconContrast = 4.5;

// `icon` drawn on surfaces of its own colours (a tile's gradient, say): its
// drawing (the dark strokes of an icon drawn for light surfaces) in one ink,
// black or white, whichever stands out more from all of `surfaces`.
QIcon icon_standing_out_on(const QIcon& icon, std::initializer_list<QColor> surfaces);

// The Qt style `style_name` dressed as a skin; null when Qt has no such style.
QStyle* create_skin_style(const QString& style_name);
