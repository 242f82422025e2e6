#pragma once
#include <QtGlobal>

namespace services {

// Whether a download still moves: the time is cut into windows of
// `window_ms` from the start, and a whole window in which fewer than
// `floor_bytes` arrived ends the download. One byte every few seconds keeps a
// connection open for ever; it does not keep this pace.
class DownloadPace {
 public:
  DownloadPace(qint64 floor_bytes, qint64 window_ms);

  // `elapsed_ms` since the download began and the bytes `received` by then,
  // both never decreasing; false once a window has ended below the floor.
  bool keeps_pace(qint64 elapsed_ms, qint64 received);

 private:
  qint64 floor_bytes_;
  qint64 window_ms_;
  qint64 window_start_ms_ = 0;
  qint64 received_at_window_start_ = 0;
};

}  // namespace services
