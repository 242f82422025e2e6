#include "app/skin_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "app/skin_contrast.h"

namespace {

bool enabled(const QStyleOption* option) { return option->state & QStyle::State_Enabled; }

// A mark's colour: from the surfaces it can sit on (window, field, button)
// toward the text colour, as far as it takes to stand out from all three.
QColor mark_colour(const QStyleOption* option, QPalette::ColorRole text_role) {
  const QPalette& p = option->palette;
  const std::initializer_list<QColor> surfaces{p.color(QPalette::Window), p.color(QPalette::Base),
                                               p.color(QPalette::Button)};
  const double ratio = enabled(option) ? kIndicatorContrast : kDisabledIndicatorContrast;
  const QColor mark = standing_out_from(surfaces, p.color(text_role), ratio);
  const bool stands_out = std::all_of(surfaces.begin(), surfaces.end(), [&](const QColor& surface) {
    return contrast_ratio(mark, surface) >= ratio;
  });
  if (stands_out) return mark;
  // A disabled text colour too faint to get there: on toward the active one.
  return standing_out_from(surfaces, p.color(QPalette::Active, text_role), ratio);
}

void outline_indicator(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(mark_colour(option, QPalette::Text), 1));
  if (element == QStyle::PE_IndicatorRadioButton) {
    painter->drawEllipse(QRectF(option->rect).adjusted(1, 1, -1, -1));
  } else {
    // Along the box's own edge, on whole pixels.
    painter->translate(0.5, 0.5);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

void draw_arrow(Qt::ArrowType arrow, const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  if (r.width() <= 1 || r.height() <= 1) return;
  // Half of the smaller side, as wide as the arrows of the style.
  const qreal size = std::max<qreal>(3.0, std::min(r.width(), r.height()) / 2.0);
  const QPointF c = QRectF(r).center();
  const qreal h = size / 2.0;
  QPainterPath path;
  switch (arrow) {
    case Qt::UpArrow:
      path.moveTo(c.x() - size / 1.2, c.y() + h / 1.2);
      path.lineTo(c.x() + size / 1.2, c.y() + h / 1.2);
      path.lineTo(c.x(), c.y() - h);
      break;
    case Qt::DownArrow:
      path.moveTo(c.x() - size / 1.2, c.y() - h / 1.2);
      path.lineTo(c.x() + size / 1.2, c.y() - h / 1.2);
      path.lineTo(c.x(), c.y() + h);
      break;
    case Qt::LeftArrow:
      path.moveTo(c.x() + h / 1.2, c.y() - size / 1.2);
      path.lineTo(c.x() + h / 1.2, c.y() + size / 1.2);
      path.lineTo(c.x() - h, c.y());
      break;
    default:
      path.moveTo(c.x() - h / 1.2, c.y() - size / 1.2);
      path.lineTo(c.x() - h / 1.2, c.y() + size / 1.2);
      path.lineTo(c.x() + h, c.y());
      break;
  }
  path.closeSubpath();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(mark_colour(option, QPalette::ButtonText));
  painter->drawPath(path);
  painter->restore();
}

}  // namespace

SkinStyle::SkinStyle(QStyle* base) : QProxyStyle(base) {}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      outline_indicator(element, option, painter);
      return;
    case PE_IndicatorArrowUp:
      draw_arrow(Qt::UpArrow, option, painter);
      return;
    case PE_IndicatorArrowDown:
      draw_arrow(Qt::DownArrow, option, painter);
      return;
    case PE_IndicatorArrowLeft:
      draw_arrow(Qt::LeftArrow, option, painter);
      return;
    case PE_IndicatorArrowRight:
      draw_arrow(Qt::RightArrow, option, painter);
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QStyle* create_skin_style(const QString& style_name) {
  QStyle* base = QStyleFactory::create(style_name);
  return base ? new SkinStyle(base) : nullptr;
}
