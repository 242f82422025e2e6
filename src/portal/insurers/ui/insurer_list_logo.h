#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "portal/insurers/insurer_list_catalogue.h"

// Logos of the insurer grid are PNG pictures of 150 x 40 pixels. The program
// keeps one of its own for the default row of an empty catalogue; the demo
// catalogue's tool draws the same kind of picture for insurers without one.
namespace portal {

inline constexpr int kLogoWidth = 150;
inline constexpr int kLogoHeight = 40;

// A plain picture: a coloured band with `name` written on it. Without a GUI
// application object (no fonts) the band is drawn without the name.
QByteArray name_logo_png(const QString& name, const QColor& colour);

// How such a picture writes its name so that all of it shows on the band
// beside the mark: in bold up to 15 pixels high, smaller for a long name, on
// one line or, where two lines let it be larger, on two.
struct NameBadgeText {
  QFont font;
  QRectF area;  // the band's room for the name
  int flags;    // alignment and wrapping, as QPainter::drawText takes them
};
// The name's text on a picture drawn on `device`, whose metrics it measures with.
NameBadgeText name_badge_text(const QString& name, QPaintDevice* device);

// Draws a logo for every catalogue entry that brings none of its own.
void draw_missing_logos(std::vector<CatalogueEntry>& entries);

// A colour that stays the same for the same name.
QColor colour_for_name(const QString& name);

}  // namespace portal
