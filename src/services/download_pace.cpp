#include "services/download_pace.h"

#include <algorithm>

namespace services {

DownloadPace::DownloadPace(qint64 floor_bytes, qint64 window_ms)
    : floor_bytes_(floor_bytes), window_ms_(std::max<qint64>(window_ms, 1)) {}

bool DownloadPace::keeps_pace(qint64 elapsed_ms, qint64 received) {
  if (elapsed_ms - window_start_ms_ < window_ms_) return true;
  // A report may come late (a silent peer is looked at about once a second):
  // the bytes are measured over the window as it really lasted, against the
  // floor for that length, so a late look neither excuses nor condemns.
  const qint64 lasted = elapsed_ms - window_start_ms_;
  const qint64 arrived = received - received_at_window_start_;
  if (arrived * window_ms_ < floor_bytes_ * lasted) return false;
  window_start_ms_ = elapsed_ms;
  received_at_window_start_ = received;
  return true;
}

}  // namespace services
