#pragma once
#include <QtGlobal>
#include <optional>
#include <sys/types.h>

namespace platform {

// The user id of the process at the other end of a connected local stream
// socket, as the kernel recorded it when the connection was made (for a
// listening peer: when it started listening). nullopt when it cannot be read.
std::optional<uid_t> peer_uid(qintptr socket_descriptor);

// True only when the peer's user is this process's effective user.
bool peer_is_same_user(qintptr socket_descriptor);

}  // namespace platform
