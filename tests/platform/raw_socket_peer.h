#pragma once
#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The other program of a copy-data exchange, written with plain system calls
// only, so that it runs in a thread or in a forked child (which may switch to
// another user) without touching Qt.
namespace raw_peer {

inline sockaddr_un address(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

// A connected socket, -1 when no one listens.
inline int connect_to(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const sockaddr_un a = address(path);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A listening socket at `path`, -1 on failure.
inline int listen_at(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const sockaddr_un a = address(path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline bool wait_readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeout_ms) > 0;
}

// The next connection within the time, -1 when none came.
inline int accept_one(int listener, int timeout_ms) {
  if (!wait_readable(listener, timeout_ms)) return -1;
  return accept(listener, nullptr, nullptr);
}

inline bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

enum class ReadEnd { Got, Closed, TimedOut };

// Reads exactly `size` bytes into `out`; Closed when the other side hung up first.
inline ReadEnd read_exactly(int fd, size_t size, std::string* out, int timeout_ms) {
  out->clear();
  char buf[4096];
  while (out->size() < size) {
    if (!wait_readable(fd, timeout_ms)) return ReadEnd::TimedOut;
    const ssize_t n = recv(fd, buf, std::min(sizeof buf, size - out->size()), 0);
    if (n <= 0) return ReadEnd::Closed;
    out->append(buf, static_cast<size_t>(n));
  }
  return ReadEnd::Got;
}

// Waits until the other side hangs up, ignoring what it sends meanwhile.
inline ReadEnd read_until_closed(int fd, int timeout_ms) {
  char buf[4096];
  for (;;) {
    if (!wait_readable(fd, timeout_ms)) return ReadEnd::TimedOut;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return ReadEnd::Closed;
  }
}

inline std::string bytes(const QByteArray& b) { return std::string(b.constData(), static_cast<size_t>(b.size())); }

}  // namespace raw_peer
