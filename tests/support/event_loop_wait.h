#pragma once
#include <functional>

namespace test_support {

// Runs the Qt event loop until `condition` holds or `timeout_ms` passes; the
// result is the condition's last value. The timeout is a generous bound for a
// hung browser, never a measurement.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 20000);

}  // namespace test_support
