#pragma once
#include <QtGlobal>

#include <cstddef>
#include <deque>

namespace services {

// Whether a download still moves: in any span of `window_ms`, wherever it
// begins, fewer than `floor_bytes` arriving ends the download. One byte every
// few seconds keeps a connection open for ever; it does not keep this pace.
// Nor does a site that sends a burst on either side of some boundary and
// nothing in between: no span is measured from a fixed start.
//
// It keeps the reports of the last window, at most one for each
// thirty-second part of it (the first that came in that part), so what it
// holds stays small however often the bytes come.
class DownloadPace {
 public:
  DownloadPace(qint64 floor_bytes, qint64 window_ms);

  // `elapsed_ms` since the download began and the bytes `received` by then,
  // both never decreasing; false once some span of the window's length has
  // seen less than the floor.
  bool keeps_pace(qint64 elapsed_ms, qint64 received);

  // How many reports it holds now.
  std::size_t samples_held() const { return samples_.size(); }

 private:
  struct Sample {
    qint64 elapsed_ms;
    qint64 received;
  };

  qint64 floor_bytes_;
  qint64 window_ms_;
  qint64 sample_spacing_ms_;
  // Oldest first; the first one is the latest report at least a window old
  // once the download has lasted a window.
  std::deque<Sample> samples_;
};

}  // namespace services
