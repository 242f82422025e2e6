#pragma once
// How an icon stands out from the surface it is drawn on, measured on the
// picture of a control as the program draws it: for the skin tests and the
// render tools that report the figures.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <vector>

#include "app/skin_contrast.h"

namespace test_support {

// An icon's solid pixels (nearly opaque) as they show over `surface`: how
// many there are, how many stand out from it by the ratio asked, and the
// contrast half of them reach at least.
struct IconInk {
  int solid = 0;
  int standing_out = 0;
  double middle_contrast = 0;
};

inline IconInk ink_over(const QImage& icon, const QColor& surface, double ratio) {
  IconInk ink;
  std::vector<double> contrasts;
  const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QColor pixel = argb.pixelColor(x, y);
      if (pixel.alpha() < 200) continue;
      ++ink.solid;
      const double a = pixel.alphaF();
      const QColor shown = QColor::fromRgbF(static_cast<float>(pixel.redF() * a + surface.redF() * (1 - a)),
                                            static_cast<float>(pixel.greenF() * a + surface.greenF() * (1 - a)),
                                            static_cast<float>(pixel.blueF() * a + surface.blueF() * (1 - a)));
      const double contrast = contrast_ratio(shown, surface);
      contrasts.push_back(contrast);
      if (contrast >= ratio) ++ink.standing_out;
    }
  if (!contrasts.empty()) {
    const auto middle = contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 2);
    std::nth_element(contrasts.begin(), middle, contrasts.end(), std::greater<double>());
    ink.middle_contrast = *middle;
  }
  return ink;
}

// Most of the icon's ink stands out; its edges, blended into the surface,
// need not.
inline bool mostly_standing_out(const IconInk& ink) { return ink.solid > 0 && ink.standing_out * 4 >= ink.solid * 3; }

// The middle colour of `image` by luminance: a surface's own colour, its
// border and any mark on it aside.
inline QColor middle_colour(const QImage& image) {
  std::vector<QColor> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.push_back(image.pixelColor(x, y));
  if (colours.empty()) return {};
  const auto middle = colours.begin() + static_cast<std::ptrdiff_t>(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(), [](const QColor& a, const QColor& b) {
    return relative_luminance(a) < relative_luminance(b);
  });
  return *middle;
}

// An icon of `size` with no ink: a control given it keeps its layout and
// shows the surface where its icon was.
inline QIcon blank_icon(QSize size) {
  QPixmap blank(size.expandedTo(QSize(1, 1)));
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

// The part of `with` that differs from `without`: where an icon was drawn.
inline QRect changed_area(const QImage& with, const QImage& without) {
  QRect changed;
  const int w = std::min(with.width(), without.width());
  const int h = std::min(with.height(), without.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  return changed;
}

}  // namespace test_support
