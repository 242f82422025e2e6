/*
 * A ticket queue: each exchange draws a number and waits until serving_ reaches it, and destroying
 * its Turn passes the turn on.
 */
#include "scanning/exchange_line.h"

namespace scanning {

ExchangeLine::Ticket ExchangeLine::take_ticket() {
  const std::lock_guard lock(mutex_);
  return next_ticket_++;
}

ExchangeLine::Turn::Turn(ExchangeLine& line, Ticket ticket) : line_(line) {
  std::unique_lock lock(line_.mutex_);
  line_.turn_changed_.wait(lock, [&] { return line_.serving_ == ticket; });
  line_.in_turn_ = true;
}

ExchangeLine::Turn::~Turn() {
  {
    const std::lock_guard lock(line_.mutex_);
    line_.in_turn_ = false;
    ++line_.serving_;
  }
  // All waiters are woken, because each one waits for its own ticket.
  line_.turn_changed_.notify_all();
}

int ExchangeLine::waiting() const {
  const std::lock_guard lock(mutex_);
  // With tickets 0 to 2 taken and ticket 0 in its turn, 3 - 0 - 1 = 2 are waiting.
  return static_cast<int>(next_ticket_ - serving_) - (in_turn_ ? 1 : 0);
}

}  // namespace scanning
