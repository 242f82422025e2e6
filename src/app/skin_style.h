#pragma once
#include <QProxyStyle>

// The style every skin draws with: Qt's own style of the skin, except that
// check boxes, radio buttons and arrows always stand out from what they are
// drawn on. A style drawn for light backgrounds outlines an unticked box in
// a shade of the window's colour, which on a dark palette is the colour of
// the row around it.
class SkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Takes `base` (Qt's style of the skin) over.
  explicit SkinStyle(QStyle* base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};

// Contrast the indicators and arrows keep from every background they are
// drawn on: at least this for marks the agent acts on, and a lower one for
// disabled ones, which still show but stand back.
inline constexpr double kIndicatorContrast = 4.5;
inline constexpr double kDisabledIndicatorContrast = 3.0;

// The Qt style `style_name` dressed as a skin; null when Qt has no such style.
QStyle* create_skin_style(const QString& style_name);
