#pragma once
#include <QString>
#include <mutex>
#include <set>
#include <utility>

#include "scanning/queue_reply.h"

namespace scanning {

// The queue entries this run of the program has taken into a quote. The
// service may go on listing an entry after its delete went out: the delete
// outlasted the client's time-out, or the service applies deletes later. A
// later read must then not take it again (the agent's next client would get
// the last one's certificate); it only deletes it again. One record serves
// the whole program, beside its one line of exchanges.
//
// An entry is known by its queue id and its payload together: a service that
// numbers its queue afresh (restarted, say) must not make a new scan look
// taken.
class TakenEntries {
 public:
  void add(const QueueEntry& entry);
  bool contains(const QueueEntry& entry) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::pair<QString, QString>> entries_;
};

}  // namespace scanning
