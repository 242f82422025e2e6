#include "platform/copydata_server.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include "platform/peer_credentials.h"

namespace platform {

namespace {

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

CopyDataServer::CopyDataServer(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, &CopyDataServer::accept_connections);
}

CopyDataServer::~CopyDataServer() { close(); }

bool CopyDataServer::is_listening() const { return server_->isListening(); }

bool CopyDataServer::listen() { return listen_owner_only(*server_, path_); }

void CopyDataServer::close() {
  const QList<QLocalSocket*> sockets = readers_.keys();
  readers_.clear();
  for (QLocalSocket* s : sockets) {
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }
  if (server_->isListening()) server_->close();
}

void CopyDataServer::accept_connections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!peer_is_same_user(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    readers_.insert(socket, FrameReader());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_from(socket); });
    // A peer may send its message and leave without waiting for the answer.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      read_from(socket);
      drop(socket);
    });
    if (socket->bytesAvailable() > 0) read_from(socket);
  }
}

void CopyDataServer::read_from(QLocalSocket* socket) {
  QPointer<QLocalSocket> alive(socket);
  auto it = readers_.find(socket);
  if (it == readers_.end()) return;
  it->append(socket->readAll());
  for (;;) {
    it = readers_.find(socket);
    if (it == readers_.end()) return;
    CopyDataFrame frame;
    const FrameReader::Result r = it->next(&frame);
    if (r == FrameReader::Result::NeedMore) return;
    if (r == FrameReader::Result::Broken) {
      drop(socket);
      return;
    }
    if (frame.kind != FrameKind::CopyData) continue;  // greetings and stray acknowledgements mean nothing here
    emit copy_data(frame.dw_data, frame.data);
    // A handler may have closed the server (the program is closing).
    if (!alive || !readers_.contains(socket)) return;
    socket->write(encode_frame(ack_frame()));
    socket->flush();
  }
}

void CopyDataServer::drop(QLocalSocket* socket) {
  if (readers_.remove(socket) == 0) return;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

}  // namespace platform
