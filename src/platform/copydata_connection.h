#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/copydata_frame.h"

class QLocalSocket;

namespace platform {

// One connection of the copy-data exchange, used the way a program sends a
// window message: every call waits (with a deadline) until its part is done
// and runs no event loop meanwhile. The peer is always a process of this
// user; a connection to or from anyone else is closed at once.
class CopyDataConnection {
 public:
  using Handler = std::function<void(quint64 dw_data, const QByteArray& data)>;

  enum class SendResult {
    Acknowledged,  // the receiver has handled the message
    NoAnswer,      // no acknowledgement before the deadline, or the peer went away
    Broken,        // the peer sent something that is no frame: closed
  };

  // Connects to the socket at `path` within `timeout_ms`. nullptr when no
  // one listens there or the listener is another user.
  static std::unique_ptr<CopyDataConnection> connect_to(const QString& path, int timeout_ms);
  // Takes over a connection a local server accepted. nullptr (and the socket
  // closed) when the peer is another user.
  static std::unique_ptr<CopyDataConnection> adopt(QLocalSocket* accepted);

  ~CopyDataConnection();
  CopyDataConnection(const CopyDataConnection&) = delete;
  CopyDataConnection& operator=(const CopyDataConnection&) = delete;

  bool is_open() const;
  void close();

  bool write_frame(const CopyDataFrame& frame, QDeadlineTimer deadline);
  // The next frame before the deadline; nullopt when time ran out, the peer
  // went away or the stream broke (then the connection is closed).
  std::optional<CopyDataFrame> read_frame(QDeadlineTimer deadline);

  // Sends a copy-data message and waits for its acknowledgement. A copy-data
  // message the peer sends back meanwhile is acknowledged and then handed to
  // `handler` at once, as a window procedure handles a message sent to it
  // while its own send is waiting; one whose sender has given up is not.
  // When the wait runs out, the peer is told it is over (see `withdraw`):
  // Acknowledged then still comes when the acknowledgement had been queued,
  // and otherwise the peer can no longer take the message.
  SendResult send_copy_data(quint64 dw_data, const QByteArray& data, const Handler& handler, int timeout_ms);

 private:
  explicit CopyDataConnection(std::unique_ptr<QLocalSocket> socket);

  SendResult await_acknowledgement(const Handler& handler, const QDeadlineTimer& deadline);
  // Acknowledges a message the peer sent; false when the peer no longer waits for it.
  bool acknowledge();
  // Ends the wait for good; true when an acknowledgement was queued before.
  bool withdraw_from_wait();

  std::unique_ptr<QLocalSocket> socket_;
  FrameReader reader_;
};

// The program whose greeting on the socket at `path` contains `title_part`
// (case-sensitive, anywhere in its title), reached within `timeout_ms`;
// nullptr when it is not there, is another user or greets otherwise.
std::unique_ptr<CopyDataConnection> find_window_by_title(const QString& path, const QString& title_part,
                                                         int timeout_ms);

}  // namespace platform
