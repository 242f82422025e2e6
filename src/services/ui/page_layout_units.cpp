#include "services/ui/page_layout_units.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>

namespace services {

namespace {

constexpr double kProbeMargin = 1440;
constexpr int kFallbackFormatDpi = 96;

}  // namespace

QPaintDevice* page_layout_device() {
  static QImage device = [] {
    QImage image(8, 8, QImage::Format_RGB32);
    const int dots_per_meter = qRound(kPageLayoutDpi / 0.0254);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    return image;
  }();
  return &device;
}

int text_format_dpi() {
  // A margin of a known length, laid out on the page's device, comes out
  // converted by the ratio of the two resolutions.
  QTextDocument probe;
  probe.documentLayout()->setPaintDevice(page_layout_device());
  // An empty document is not laid out.
  probe.setPlainText(QStringLiteral("x"));
  QTextFrameFormat root = probe.rootFrame()->frameFormat();
  root.setMargin(0);
  root.setLeftMargin(kProbeMargin);
  probe.rootFrame()->setFrameFormat(root);
  probe.size();
  const double laid_out = probe.documentLayout()->blockBoundingRect(probe.firstBlock()).left();
  if (!std::isfinite(laid_out) || laid_out <= 0) return kFallbackFormatDpi;
  const long dpi = std::lround(kProbeMargin * kPageLayoutDpi / laid_out);
  return dpi > 0 && dpi < 100000 ? static_cast<int>(dpi) : kFallbackFormatDpi;
}

}  // namespace services
