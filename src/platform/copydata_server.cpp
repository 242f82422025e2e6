#include "platform/copydata_server.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

#include "platform/copydata_handover.h"
#include "platform/local_listener.h"
#include "platform/peer_credentials.h"

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcCopyData, "velmaro.copydata")

// How long a socket file is given to answer before it counts as left over.
constexpr int kProbeMs = 200;

}  // namespace

bool listen_owner_only(QLocalServer& server, const QString& path) {
  if (path.isEmpty()) return false;
  if (server.isListening()) return true;
  server.setSocketOptions(QLocalServer::UserAccessOption);
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kProbeMs)) return false;
    QLocalServer::removeServer(path);
  }
  return server.listen(path);
}

CopyDataServer::CopyDataServer(QString path, QObject* parent) : CopyDataServer(std::move(path), Limits{}, parent) {}

CopyDataServer::CopyDataServer(QString path, Limits limits, QObject* parent)
    : QObject(parent), path_(std::move(path)), limits_(limits), listener_(new LocalListener(this)) {
  limits_.max_connections = std::max(1, limits_.max_connections);
  connect(listener_, &LocalListener::ready, this, &CopyDataServer::accept_connections);
}

CopyDataServer::~CopyDataServer() { close(); }

bool CopyDataServer::is_listening() const { return listener_->is_listening(); }

bool CopyDataServer::listen() { return !path_.isEmpty() && listener_->listen(path_); }

void CopyDataServer::close() {
  const QList<QLocalSocket*> sockets = connections_.keys();
  for (QLocalSocket* s : sockets) drop(s);
  listener_->close();
}

void CopyDataServer::accept_connections() {
  while (connection_count() < limits_.max_connections) {
    const int fd = listener_->take();
    if (fd < 0) break;
    adopt(fd);
  }
  listener_->set_room(connection_count() < limits_.max_connections);
}

void CopyDataServer::adopt(int fd) {
  if (!peer_is_same_user(fd)) {
    ::close(fd);
    return;
  }
  auto* socket = new QLocalSocket(this);
  if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(fd);
    delete socket;
    return;
  }
  auto* deadline = new QTimer(socket);
  deadline->setSingleShot(true);
  deadline->setInterval(limits_.frame_ms);
  connect(deadline, &QTimer::timeout, socket, [this, socket] { drop(socket); });
  connections_.insert(socket, Connection{FrameReader(), deadline});
  deadline->start();
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_from(socket); });
  // A peer that hangs up has stopped waiting: what it sent is still read, so
  // that it is seen and refused, not taken.
  connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
    read_from(socket);
    drop(socket);
  });
  if (socket->bytesAvailable() > 0) read_from(socket);
}

void CopyDataServer::hold(bool held) {
  held_ = held;
  if (held_) return;
  for (const QPointer<QLocalSocket>& socket : QList<QPointer<QLocalSocket>>(connections_.keyBegin(), connections_.keyEnd()))
    if (socket) read_from(socket);
}

void CopyDataServer::read_from(QLocalSocket* socket) {
  if (held_) return;
  QPointer<QLocalSocket> alive(socket);
  auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  it->reader.append(socket->readAll());
  for (;;) {
    it = connections_.find(socket);
    if (it == connections_.end()) return;
    CopyDataFrame frame;
    const FrameReader::Result r = it->reader.next(&frame);
    if (r == FrameReader::Result::NeedMore) return;
    if (r == FrameReader::Result::Broken) {
      drop(socket);
      return;
    }
    // Greetings and stray acknowledgements mean nothing here, and the time
    // they took stays spent.
    if (frame.kind != FrameKind::CopyData) continue;
    // The acknowledgement goes first, straight to the socket: the message
    // counts only when its sender is still there to read it.
    if (!send_acknowledgement(socket->socketDescriptor())) {
      qCInfo(lcCopyData) << "a message came after its sender had stopped waiting; not taken";
      drop(socket);
      emit message_too_late(frame.dw_data);
      return;
    }
    // The next message has its own time from here; an empty one buys none.
    if (!frame.data.isEmpty()) it->deadline->start();
    emit copy_data(frame.dw_data, frame.data);
    // A handler may have closed the server (the program is closing).
    if (!alive || !connections_.contains(socket)) return;
  }
}

void CopyDataServer::drop(QLocalSocket* socket) {
  const auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  it->deadline->stop();
  connections_.erase(it);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  // A place is free: a peer waiting in the queue may come in.
  if (listener_->is_listening()) listener_->set_room(connection_count() < limits_.max_connections);
}

}  // namespace platform
