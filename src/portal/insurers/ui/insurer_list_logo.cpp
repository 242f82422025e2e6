/*
 * Draws a PNG logo from an insurer's name for catalogue entries that bring none. colour_for_name
 * derives a hue from a SHA-1 hash of the name, and name_logo_png paints a rounded band with a
 * two-circle mark. name_badge_text picks the largest bold font that fits the name, and
 * draw_missing_logos applies this to each entry with an empty logo.
 */
#include "portal/insurers/ui/insurer_list_logo.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace portal {

QColor colour_for_name(const QString& name) {
  const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
  // The first two hash bytes give 0..65535, reduced to a hue of 0..359; saturation and value are
  // fixed, so names differ only in hue.
  const int hue = (static_cast<unsigned char>(hash[0]) * 256 + static_cast<unsigned char>(hash[1])) % 360;
  return QColor::fromHsv(hue, 150, 170);
}

namespace {

constexpr int kLargestNamePixels = 15;
constexpr int kSmallestNamePixels = 7;

}  // namespace

NameBadgeText name_badge_text(const QString& name, QPaintDevice* device) {
  // The band (see name_logo_png) less its rounded ends, right of the mark.
  const QRectF area(36, 5, kLogoWidth - 36 - 5, kLogoHeight - 10);
  const int one_line = Qt::AlignVCenter | Qt::AlignLeft;
  const int two_lines = one_line | Qt::TextWordWrap;
  QFont font;
  font.setBold(true);
  // Sizes go from 15 down to 7 pixels. At each size one line is taken if it fits, otherwise a
  // wrapped layout that fits both ways; if nothing fits, the 7-pixel font is returned with
  // wrapping.
  for (int pixels = kLargestNamePixels; pixels >= kSmallestNamePixels; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetricsF metrics(font, device);
    if (metrics.horizontalAdvance(name) <= area.width()) return {font, area, one_line};
    const QRectF wrapped = metrics.boundingRect(area, two_lines, name);
    if (wrapped.width() <= area.width() && wrapped.height() <= area.height()) return {font, area, two_lines};
  }
  return {font, area, two_lines};
}

QByteArray name_logo_png(const QString& name, const QColor& colour) {
  QImage image(kLogoWidth, kLogoHeight, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(1, 4, kLogoWidth - 2, kLogoHeight - 8), 8, 8);
    p.fillPath(band, colour);
    // A small mark at the left: two overlapping circles.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18, kLogoHeight / 2.0), 9, 9);
    p.setBrush(colour.darker(140));
    p.drawEllipse(QPointF(24, kLogoHeight / 2.0), 6, 6);
    // Text needs the font database of a GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      const NameBadgeText text = name_badge_text(name, &image);
      p.setFont(text.font);
      p.setPen(Qt::white);
      p.drawText(text.area, text.flags, name);
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

void draw_missing_logos(std::vector<CatalogueEntry>& entries) {
  for (CatalogueEntry& entry : entries) {
    if (entry.logo.isEmpty()) entry.logo = name_logo_png(entry.nazwa, colour_for_name(entry.nazwa));
  }
}

}  // namespace portal
