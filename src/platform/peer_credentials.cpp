/*
 * Reads the user id of the process at the other end of a local socket through the kernel's
 * SO_PEERCRED option, and compares it with this process's effective user. Any failure to read the
 * id counts as "not the same user".
 */
#include "platform/peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::optional<uid_t> peer_uid(qintptr socket_descriptor) {
  if (socket_descriptor < 0) return std::nullopt;
  struct ucred cred {};
  socklen_t size = sizeof cred;
  // A reply shorter than a full ucred is rejected as well, so a partly filled uid is never
  // returned.
  if (getsockopt(static_cast<int>(socket_descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 ||
      size != sizeof cred)
    return std::nullopt;
  return cred.uid;
}

bool peer_is_same_user(qintptr socket_descriptor) {
  const std::optional<uid_t> uid = peer_uid(socket_descriptor);
  return uid && *uid == geteuid();
}

}  // namespace platform
