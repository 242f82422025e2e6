#include "platform/local_listener.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

bool fill_address(const QByteArray& path, sockaddr_un* a) {
  *a = sockaddr_un{};
  a->sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof a->sun_path) return false;
  std::memcpy(a->sun_path, path.constData(), static_cast<size_t>(path.size()));
  return true;
}

// True when a program answers on the socket at `path`. A full queue also
// means someone is there.
bool someone_listens(const sockaddr_un& a) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  const bool live = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
  ::close(fd);
  return live;
}

// Out of descriptors or memory: the peer stays queued until some are free.
bool out_of_resources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

LocalListener::LocalListener(QObject* parent) : QObject(parent), retry_(new QTimer(this)) {
  retry_->setSingleShot(true);
  retry_->setInterval(kAcceptRetryMs);
  connect(retry_, &QTimer::timeout, this, [this] {
    update_notifier();
    if (is_listening() && room_) emit ready();
  });
}

LocalListener::~LocalListener() { close(); }

bool LocalListener::listen(const QString& path) {
  if (is_listening()) return true;
  const QByteArray native = QFile::encodeName(path);
  // The socket is made under a name of its own and renamed into place once
  // it is private, so no one else ever finds it open to them.
  const QByteArray temporary = native + '.' + QByteArray::number(static_cast<qint64>(::getpid()));
  sockaddr_un final_address{};
  sockaddr_un temporary_address{};
  if (!fill_address(native, &final_address) || !fill_address(temporary, &temporary_address)) return false;
  if (someone_listens(final_address)) return false;

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ::unlink(temporary.constData());
  struct stat st {};
  const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&temporary_address), sizeof temporary_address) == 0;
  if (!made || ::chmod(temporary.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::lstat(temporary.constData(), &st) != 0 || ::rename(temporary.constData(), native.constData()) != 0) {
    if (made) ::unlink(temporary.constData());
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  room_ = true;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { emit ready(); });
  update_notifier();
  return true;
}

void LocalListener::close() {
  retry_->stop();
  delete notifier_;
  notifier_ = nullptr;
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // Another program may have taken the name over meanwhile; its file stays.
  const QByteArray native = QFile::encodeName(path_);
  struct stat st {};
  if (::lstat(native.constData(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(native.constData());
}

int LocalListener::take() {
  if (fd_ < 0 || retry_->isActive()) return -1;
  for (;;) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) return fd;
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (out_of_resources(errno)) {
      // The readable queue would wake the loop at once and for ever: wait instead.
      retry_->start();
      update_notifier();
    }
    return -1;
  }
}

void LocalListener::set_room(bool room) {
  if (room_ == room) return;
  room_ = room;
  // A freed connection also frees a descriptor: no need to wait for the retry.
  if (room_) retry_->stop();
  update_notifier();
}

void LocalListener::update_notifier() {
  if (notifier_) notifier_->setEnabled(fd_ >= 0 && room_ && !retry_->isActive());
}

}  // namespace platform
