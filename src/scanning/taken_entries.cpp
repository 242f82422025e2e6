/*
 * Keeps (queue id, payload) pairs in a set under one mutex, so workers can add and test at once;
 * adding a pair again changes nothing.
 */
#include "scanning/taken_entries.h"

namespace scanning {

void TakenEntries::add(const QueueEntry& entry) {
  const std::lock_guard lock(mutex_);
  entries_.emplace(entry.id, entry.payload);
}

bool TakenEntries::contains(const QueueEntry& entry) const {
  const std::lock_guard lock(mutex_);
  return entries_.contains({entry.id, entry.payload});
}

}  // namespace scanning
