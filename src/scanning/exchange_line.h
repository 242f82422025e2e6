#pragma once
#include <condition_variable>
#include <mutex>

namespace scanning {

// The scanner service keeps one state per phone (logged in or out, the queue
// as the last delete left it), so its exchanges must reach it one at a time
// and in the order they were asked for: a read never sees an entry whose
// delete was asked for before it, a logout never overtakes a later login.
// One line serves the whole program, so a scan dialog opened again at once
// waits for the previous one's delete and logout.
//
// A ticket is taken on the interface thread when the exchange is asked for;
// the worker that runs it holds a Turn for the length of the exchange, until
// the service has answered, the exchange failed or the client's time-out
// passed, also when the dialog that asked for it has closed meanwhile: the
// service is still working on it, and the next command must not overtake it
// there. Each exchange is bounded by the client's time-out, so a turn comes
// within the sum of those ahead of it.
class ExchangeLine {
 public:
  using Ticket = unsigned long;

  Ticket take_ticket();

  // Waits until the ticket's turn; the next ticket's turn comes when this
  // goes, whatever became of the exchange.
  class Turn {
   public:
    Turn(ExchangeLine& line, Ticket ticket);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    ExchangeLine& line_;
  };

  // Exchanges asked for whose turn has not come yet.
  int waiting() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable turn_changed_;
  Ticket next_ticket_ = 0;
  Ticket serving_ = 0;
  bool in_turn_ = false;
};

}  // namespace scanning
