// The hook that lets a slow start-up step wait until a window is on the
// screen: it runs once, only after the window's first paint has finished,
// and never for a window or a receiver that is gone.
#include "app/first_paint.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "support/event_loop_wait.h"

namespace {

// A window that counts its paints.
class CountingWindow : public QWidget {
 public:
  int paints = 0;
  std::function<void()> on_paint;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    if (on_paint) on_paint();
  }
};

TEST(FirstPaint, RunsOnceAfterTheFirstPaintHasFinished) {
  CountingWindow window;
  QObject context;
  std::vector<int> paints_seen;
  call_after_first_paint(window, context, [&] { paints_seen.push_back(window.paints); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(paints_seen.empty());  // not shown, not painted: not yet

  window.show();
  ASSERT_TRUE(test_support::wait_until([&] { return !paints_seen.empty(); }, 10000));
  EXPECT_GE(paints_seen.front(), 1);

  window.repaint();
  window.update();
  QCoreApplication::processEvents();
  EXPECT_EQ(paints_seen.size(), 1u);
}

TEST(FirstPaint, NothingRunsWhenTheReceiverIsGone) {
  CountingWindow window;
  int runs = 0;
  auto context = std::make_unique<QObject>();
  call_after_first_paint(window, *context, [&] { ++runs; });
  // The receiver goes during the first paint, before the call can be made.
  window.on_paint = [&] { context.reset(); };
  window.show();
  ASSERT_TRUE(test_support::wait_until([&] { return window.paints > 0; }, 10000));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

TEST(FirstPaint, NothingRunsWhenTheWindowGoesBeforeItIsPainted) {
  QObject context;
  int runs = 0;
  auto window = std::make_unique<CountingWindow>();
  call_after_first_paint(*window, context, [&] { ++runs; });
  window.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

}  // namespace
