#include "services/download_pace.h"

#include <algorithm>

namespace services {

namespace {
// How finely the window is cut for the reports it keeps.
constexpr qint64 kSamplesPerWindow = 32;
}  // namespace

DownloadPace::DownloadPace(qint64 floor_bytes, qint64 window_ms)
    : floor_bytes_(floor_bytes),
      window_ms_(std::max<qint64>(window_ms, 1)),
      sample_spacing_ms_(std::max<qint64>(window_ms_ / kSamplesPerWindow, 1)) {
  samples_.push_back({0, 0});
}

bool DownloadPace::keeps_pace(qint64 elapsed_ms, qint64 received) {
  const qint64 span_start = elapsed_ms - window_ms_;
  // The latest report at least a window old is where the shortest span of a
  // whole window ending now begins; older ones are of no more use.
  while (samples_.size() > 1 && samples_[1].elapsed_ms <= span_start) samples_.pop_front();
  const Sample& from = samples_.front();
  if (from.elapsed_ms <= span_start) {
    // Reports are not evenly spaced (a silent peer is looked at about once a
    // second, and one report stands for its part of the window): the bytes
    // are measured over the span as it really lasted, against the floor for
    // that length, so a late look neither excuses nor condemns.
    const qint64 lasted = elapsed_ms - from.elapsed_ms;
    const qint64 arrived = received - from.received;
    if (arrived * window_ms_ < floor_bytes_ * lasted) return false;
  }
  if (elapsed_ms - samples_.back().elapsed_ms >= sample_spacing_ms_) samples_.push_back({elapsed_ms, received});
  return true;
}

}  // namespace services
