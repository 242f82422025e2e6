#pragma once
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QStringList>
#include <climits>

namespace test_support {

// A paint device that keeps every piece of text drawn on it, as it was drawn
// (an elided text keeps its "…"), so that a test can read what a widget
// shows without looking at pixels. It reports the resolution it is given.
class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(int dpi = 96, int width = 4000, int height = 4000)
      : dpi_(dpi), width_(width), height_(height) {}

  QStringList drawn;

  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return width_;
      case PdmHeight:
        return height_;
      case PdmWidthMM:
        return width_ * 254 / (10 * dpi_);
      case PdmHeightMM:
        return height_ * 254 / (10 * dpi_);
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return dpi_;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(TextRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { device_.drawn << item.text(); }
    Type type() const override { return QPaintEngine::User; }

   private:
    TextRecorder& device_;
  };

  int dpi_;
  int width_;
  int height_;
  mutable Engine engine_{*this};
};

}  // namespace test_support
