/*
 * Computes relative luminance and contrast ratios from sRGB colours and uses them to choose or
 * adjust an ink colour against a set of backgrounds. The search helpers walk the straight line in
 * RGB from a start colour to a target in twenty equal steps and stop at the first step that meets
 * the ratio.
 */
#include "app/skin_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double channel(double value) {
  // Undoes the sRGB curve for one channel in 0..1: 0.5 gives (0.555 / 1.055)^2.4 ≈ 0.214, while
  // 0.04 falls in the linear part and gives about 0.0031.
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](double a, double b) { return a + (b - a) * share; };
  return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                          static_cast<float>(mix(from.greenF(), to.greenF())),
                          static_cast<float>(mix(from.blueF(), to.blueF())));
}

}  // namespace

double relative_luminance(const QColor& colour) {
  const QColor c = colour.toRgb();
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = relative_luminance(a);
  const double lb = relative_luminance(b);
  // The larger luminance goes on top, so the ratio is at least 1; white (1) against black (0)
  // gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

bool stands_out_from_all(const QColor& colour, std::initializer_list<QColor> backgrounds, double ratio) {
  return std::all_of(backgrounds.begin(), backgrounds.end(),
                     [&](const QColor& background) { return contrast_ratio(colour, background) >= ratio; });
}

// The first colour on the way from `from` to `toward` (not `from` itself)
// that stands out from all `backgrounds`; `toward` when none does.
QColor first_standing_out(const QColor& from, std::initializer_list<QColor> backgrounds, const QColor& toward,
                          double ratio) {
  // Twenty steps are fine enough for the eye and keep the rule simple.
  for (int step = 1; step <= 20; ++step) {
    // The share runs from 0.05 to 1.0, and the mix has no alpha, so every candidate is opaque.
    const QColor candidate = mixed(from, toward, step / 20.0);
    if (stands_out_from_all(candidate, backgrounds, ratio)) return candidate;
  }
  return toward;
}

}  // namespace

QColor standing_out_from(std::initializer_list<QColor> backgrounds, const QColor& toward, double ratio) {
  // With no backgrounds, toward is returned without any check.
  if (backgrounds.size() == 0) return toward;
  return first_standing_out(*backgrounds.begin(), backgrounds, toward, ratio);
}

QColor raised_to_contrast(const QColor& colour, std::initializer_list<QColor> backgrounds, const QColor& toward,
                          double ratio) {
  if (stands_out_from_all(colour, backgrounds, ratio)) return colour;
  QColor raised = first_standing_out(colour, backgrounds, toward, ratio).toRgb();
  // The walk always gives an opaque colour, so the original alpha is put back here; a
  // half-transparent pixel stays half-transparent.
  raised.setAlpha(colour.alpha());
  return raised;
}

QColor most_standing_out(std::initializer_list<QColor> candidates, std::initializer_list<QColor> backgrounds) {
  QColor best;
  double best_ratio = -1;
  for (const QColor& candidate : candidates) {
    // Since 21 is the highest possible ratio, least starts at the ceiling. With no backgrounds,
    // every candidate keeps 21 and the strict > below keeps the first.
    double least = 21.0;
    for (const QColor& background : backgrounds) least = std::min(least, contrast_ratio(candidate, background));
    if (least > best_ratio) {
      best = candidate;
      best_ratio = least;
    }
  }
  return best;
}
