#pragma once
#include <QString>
#include <vector>

namespace scanning {

// One scanned code waiting in the service's queue.
struct QueueEntry {
  QString id;
  QString payload;  // still in the service's encoding (see decode_scan_reply)

  bool operator==(const QueueEntry&) const = default;
};

// A queue read's reply: fields separated by "|", three to an entry (queue id,
// a field the program has no use for, payload), each split as take_token
// does. A trailing "|" is allowed and a missing field reads as empty; an
// empty reply is an empty queue.
std::vector<QueueEntry> parse_queue_reply(const QString& reply);

}  // namespace scanning
