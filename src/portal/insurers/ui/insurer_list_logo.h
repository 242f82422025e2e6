#pragma once
#include <QByteArray>
#include <QColor>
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

// Draws a logo for every catalogue entry that brings none of its own.
void draw_missing_logos(std::vector<CatalogueEntry>& entries);

// A colour that stays the same for the same name.
QColor colour_for_name(const QString& name);

}  // namespace portal
