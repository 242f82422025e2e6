#include "platform/copydata_handover.h"

#include <cerrno>
#include <sys/socket.h>

#include "platform/copydata_frame.h"

namespace platform {

namespace {

// A peer that queued more than a few whole messages before the sender gave
// up is not waiting for anything; the rest is not looked at.
constexpr qsizetype kWithdrawReadCap = 4 * (kFrameHeaderSize + static_cast<qsizetype>(kCopyDataMaxBytes));

}  // namespace

bool send_acknowledgement(int fd) {
  if (fd < 0) return false;
  static const QByteArray ack = encode_frame(ack_frame());
  for (;;) {
    // MSG_NOSIGNAL: a sender that has gone must not end this program.
    const ssize_t n = ::send(fd, ack.constData(), static_cast<size_t>(ack.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // A part of it would break the sender's stream: the caller drops the connection.
    return n == ack.size();
  }
}

QByteArray withdraw(int fd) {
  QByteArray queued;
  if (fd < 0) return queued;
  // Shutting the reading side first is what closes the race: a write of the
  // peer either lands before this, and is read below, or fails.
  ::shutdown(fd, SHUT_RD);
  char buffer[4096];
  while (queued.size() < kWithdrawReadCap) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      queued.append(buffer, n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return queued;
}

}  // namespace platform
