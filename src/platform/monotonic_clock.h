#pragma once
#include <QtGlobal>
#include <chrono>

namespace platform {

// Milliseconds on a clock that only goes forward (not the time of day), for
// bounds and intervals measured while the program runs.
inline qint64 monotonic_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace platform
