#include "services/invoice_page.h"

#include <cmath>

namespace services {

int invoice_zoom(double factor) {
  const double zoom = kInvoiceBaseZoom * factor;
  if (!std::isfinite(zoom) || zoom < 1) return kInvoiceBaseZoom;
  if (zoom > kInvoiceMaxZoom) return kInvoiceMaxZoom;
  // Halves to even, whatever rounding mode the process happens to be in.
  const double lower = std::floor(zoom);
  const double rest = zoom - lower;
  double rounded = rest > 0.5 ? lower + 1 : lower;
  if (rest == 0.5) rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  return static_cast<int>(rounded);
}

}  // namespace services
