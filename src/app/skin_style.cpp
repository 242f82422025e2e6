#include "app/skin_style.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <vector>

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

// The palette an icon is asked for: the option's, the widget's, or the
// application's when the caller names neither.
QPalette palette_for(const QStyleOption* option, const QWidget* widget) {
  if (option) return option->palette;
  if (widget) return widget->palette();
  return QApplication::palette();
}

// Sizes an icon is recoloured at when it names none of its own (a scalable
// icon): what the program's buttons, tiles and tabs ask for.
const QList<QSize>& common_icon_sizes() {
  static const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
  return sizes;
}

// `icon` with every pixel fainter than kIconContrast against one of
// `surfaces` raised toward `ink`; pixels that already stand out keep their
// colour, and the shape keeps its alpha.
QIcon raised_icon(const QIcon& icon, std::initializer_list<QColor> surfaces, const QColor& ink) {
  if (icon.isNull()) return icon;
  QHash<QRgb, QRgb> raised;  // an icon holds few colours; each is worked out once
  QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) sizes = common_icon_sizes();
  QIcon out;
  for (const QSize& size : sizes) {
    QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = line[x];
        if (qAlpha(pixel) == 0) continue;
        auto found = raised.constFind(pixel);
        if (found == raised.constEnd())
          found = raised.insert(pixel, raised_to_contrast(QColor::fromRgba(pixel), surfaces, ink, kIconContrast).rgba());
        line[x] = *found;
      }
    }
    out.addPixmap(QPixmap::fromImage(image));
  }
  return out;
}

// `icon` as it shows on the window, field and button colours of `palette`:
// dark ink drawn for light surfaces is raised toward the button text on a
// dark skin.
QIcon with_ink_standing_out(const QIcon& icon, const QPalette& palette) {
  return raised_icon(icon,
                     {palette.color(QPalette::Window), palette.color(QPalette::Base), palette.color(QPalette::Button)},
                     palette.color(QPalette::Active, QPalette::ButtonText));
}

// Message box icons carry a coloured fill of their own, and their ink is
// drawn against it, not against the surface around them.
bool has_own_fill(QStyle::StandardPixmap icon) {
  switch (icon) {
    case QStyle::SP_MessageBoxInformation:
    case QStyle::SP_MessageBoxWarning:
    case QStyle::SP_MessageBoxCritical:
    case QStyle::SP_MessageBoxQuestion:
      return true;
    default:
      return false;
  }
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

int SkinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* return_data) const {
  if (hint == SH_LineEdit_PasswordCharacter) return kPasswordCharacter;
  return QProxyStyle::styleHint(hint, option, widget, return_data);
}

QIcon SkinStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  const QIcon drawn = QProxyStyle::standardIcon(icon, option, widget);
  if (has_own_fill(icon)) return drawn;
  return with_ink_standing_out(drawn, palette_for(option, widget));
}

namespace {

// Lightness as the eye orders it, 0 (black) to 1 (white).
double lightness(const QColor& colour) { return std::pow(relative_luminance(colour), 1.0 / 2.2); }

// `icon`'s drawing in `ink` alone. The style's icons are drawn for light
// surfaces, their strokes dark: each pixel keeps its alpha weighted by its
// darkness, stretched over the icon's solid pixels so that its darker half
// is solid and its lighter quarter drops out. A colourful icon on a mid-tone
// surface stands out only in black or white, and raising each of its pixels
// there would flood its drawing into one blot.
QIcon glyph_in(const QIcon& icon, const QColor& ink) {
  if (icon.isNull()) return icon;
  QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) sizes = common_icon_sizes();
  QIcon out;
  for (const QSize& size : sizes) {
    QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<double> nearness(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    double least = 1.0;
    double most = 0.0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const double near = 1.0 - lightness(QColor(pixel));
        nearness[static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)] = near;
        if (qAlpha(pixel) < 200) continue;  // the edges, blended, say little of the drawing
        least = std::min(least, near);
        most = std::max(most, near);
      }
    // An icon of one lightness throughout is drawn solid.
    const double span = most - least > 0.05 ? most - least : 0.0;
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const double near = nearness[static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)];
        const double weight = span > 0 ? std::clamp(2.0 * (near - least) / span - 0.5, 0.0, 1.0) : 1.0;
        line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qRound(qAlpha(line[x]) * weight));
      }
    }
    out.addPixmap(QPixmap::fromImage(image));
  }
  return out;
}

}  // namespace

QIcon icon_standing_out_on(const QIcon& icon, std::initializer_list<QColor> surfaces) {
  return glyph_in(icon, most_standing_out({Qt::white, Qt::black}, surfaces));
}

QStyle* create_skin_style(const QString& style_name) {
  QStyle* base = QStyleFactory::create(style_name);
  return base ? new SkinStyle(base) : nullptr;
}
