#include "portal/insurers/ui/insurer_list_logo.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace portal {

QColor colour_for_name(const QString& name) {
  const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
  const int hue = (static_cast<unsigned char>(hash[0]) * 256 + static_cast<unsigned char>(hash[1])) % 360;
  return QColor::fromHsv(hue, 150, 170);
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
      QFont font;
      font.setBold(true);
      font.setPixelSize(15);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(QRectF(36, 0, kLogoWidth - 40, kLogoHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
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
