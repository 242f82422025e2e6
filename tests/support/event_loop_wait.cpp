/*
 * Polls a condition every 10 ms inside a local event loop, quitting early on success or when a
 * single-shot timeout fires.
 */
#include "support/event_loop_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace test_support {

bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
  if (condition()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  poll.start();
  loop.exec();
  // Checked again after the loop, so success at the same moment as the timeout still reports true.
  return condition();
}

}  // namespace test_support
