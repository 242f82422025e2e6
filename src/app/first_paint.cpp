#include "app/first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Lives as a child of the watched widget, so it goes with it.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& widget, QObject& context, std::function<void()> then)
      : QObject(&widget), context_(&context), then_(std::move(then)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !then_) return false;
    watched->removeEventFilter(this);
    // Queued, so the paint (and the flush of the window's picture that
    // follows it) completes before `then_` runs.
    if (context_) QMetaObject::invokeMethod(context_.data(), std::move(then_), Qt::QueuedConnection);
    then_ = nullptr;
    deleteLater();
    return false;
  }

 private:
  QPointer<QObject> context_;
  std::function<void()> then_;
};

}  // namespace

void call_after_first_paint(QWidget& widget, QObject& context, std::function<void()> then) {
  widget.installEventFilter(new FirstPaintWatch(widget, context, std::move(then)));
}
