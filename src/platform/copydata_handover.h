#pragma once
#include <QByteArray>

// The two steps that make "the receiver took the message" and "the sender
// was told it failed" exclude each other, on the connected local stream
// socket of one exchange. The kernel settles the race between them: an
// acknowledgement is either queued for the sender before it gives up, and
// then it still reads it, or refused to the receiver, which then leaves the
// message alone. No clock of either program takes part.
namespace platform {

// The receiver's step, taken before it acts on a message: writes one
// acknowledgement frame at once, without blocking. True only when all of it
// is queued for the sender; false when the sender has given up its wait (see
// `withdraw`), has gone, or leaves its acknowledgements unread.
bool send_acknowledgement(int fd);

// The sender's step when its wait runs out: from here the peer can queue
// nothing more for it (its writes fail), and what it queued before is
// returned, read without blocking. The connection can still be written to.
QByteArray withdraw(int fd);

}  // namespace platform
