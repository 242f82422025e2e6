#include "scanning/queue_reply.h"

#include "data/text_routines.h"

namespace scanning {

std::vector<QueueEntry> parse_queue_reply(const QString& reply) {
  std::vector<QueueEntry> entries;
  QString rest = reply;
  while (!rest.isEmpty()) {
    QueueEntry entry;
    entry.id = take_token(rest, u'|');
    take_token(rest, u'|');
    entry.payload = take_token(rest, u'|');
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace scanning
