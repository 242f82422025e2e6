/*
 * Wraps a local socket in a connection that exchanges encoded frames with a peer run by the same
 * user. connect_to dials a path and adopt takes a socket a server accepted; both check the peer's
 * credentials first. A FrameReader collects incoming bytes into frames, and a malformed stream
 * closes the connection. send_copy_data writes one message and waits for its acknowledgement under
 * one deadline, passing on the peer's own messages that arrive meanwhile. find_window_by_title
 * keeps a connection only if the peer's greeting matches.
 */
#include "platform/copydata_connection.h"

#include <QLocalSocket>
#include <limits>

#include "platform/copydata_handover.h"
#include "platform/peer_credentials.h"

namespace platform {

namespace {

// Turns the deadline's remaining time into the int that the socket waits take. A negative value
// means a deadline that never expires and becomes INT_MAX. A longer value is clamped, so
// 3000000000 ms gives 2147483647.
int remaining_ms(const QDeadlineTimer& deadline) {
  const qint64 ms = deadline.remainingTime();
  if (ms < 0) return std::numeric_limits<int>::max();  // a deadline that never expires
  return static_cast<int>(qMin<qint64>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

CopyDataConnection::CopyDataConnection(std::unique_ptr<QLocalSocket> socket) : socket_(std::move(socket)) {}

CopyDataConnection::~CopyDataConnection() { close(); }

// An empty path fails without trying. A connection not made within timeout_ms, or a peer of
// another user, gives nullptr.
std::unique_ptr<CopyDataConnection> CopyDataConnection::connect_to(const QString& path, int timeout_ms) {
  if (path.isEmpty()) return nullptr;
  auto socket = std::make_unique<QLocalSocket>();
  socket->connectToServer(path);
  if (!socket->waitForConnected(timeout_ms)) return nullptr;
  // The kernel tells who listens there; a socket file alone proves nothing.
  if (!peer_is_same_user(socket->socketDescriptor())) {
    socket->abort();
    return nullptr;
  }
  return std::unique_ptr<CopyDataConnection>(new CopyDataConnection(std::move(socket)));
}

std::unique_ptr<CopyDataConnection> CopyDataConnection::adopt(QLocalSocket* accepted) {
  if (!accepted) return nullptr;
  // Detached from its parent so that the unique_ptr alone owns it; a rejected peer's socket is
  // aborted and deleted here.
  accepted->setParent(nullptr);
  std::unique_ptr<QLocalSocket> socket(accepted);
  if (!peer_is_same_user(socket->socketDescriptor())) {
    socket->abort();
    return nullptr;
  }
  return std::unique_ptr<CopyDataConnection>(new CopyDataConnection(std::move(socket)));
}

// A reader that has seen malformed input keeps the connection closed even while the socket is
// still connected.
bool CopyDataConnection::is_open() const {
  return socket_ && socket_->state() == QLocalSocket::ConnectedState && !reader_.broken();
}

void CopyDataConnection::close() {
  if (socket_ && socket_->state() != QLocalSocket::UnconnectedState) socket_->abort();
}

bool CopyDataConnection::write_frame(const CopyDataFrame& frame, QDeadlineTimer deadline) {
  if (!is_open()) return false;
  const QByteArray bytes = encode_frame(frame);
  if (socket_->write(bytes) != bytes.size()) return false;
  // write only buffers the bytes, so this loop waits until all of them are out. Each wait is
  // bounded by what remains of the same deadline.
  while (socket_->bytesToWrite() > 0) {
    if (!socket_->waitForBytesWritten(remaining_ms(deadline))) return false;
  }
  return true;
}

std::optional<CopyDataFrame> CopyDataConnection::read_frame(QDeadlineTimer deadline) {
  if (!socket_) return std::nullopt;
  for (;;) {
    // Whatever the socket already holds is parsed before any waiting, so a frame that arrived
    // complete returns at once.
    if (socket_->bytesAvailable() > 0) reader_.append(socket_->readAll());
    CopyDataFrame frame;
    switch (reader_.next(&frame)) {
      case FrameReader::Result::Frame:
        return frame;
      case FrameReader::Result::Broken:
        close();
        return std::nullopt;
      case FrameReader::Result::NeedMore:
        break;
    }
    // Once the socket is disconnected and no complete frame is buffered, there is nothing more to
    // wait for.
    if (socket_->state() != QLocalSocket::ConnectedState) return std::nullopt;
    if (deadline.hasExpired() || !socket_->waitForReadyRead(remaining_ms(deadline))) {
      // What arrived with the disconnection still counts.
      if (socket_->bytesAvailable() > 0) continue;
      return std::nullopt;
    }
  }
}

CopyDataConnection::SendResult CopyDataConnection::send_copy_data(quint64 dw_data, const QByteArray& data,
                                                                  const Handler& handler, int timeout_ms) {
  // A single deadline bounds both the write and the wait for the acknowledgement, so timeout_ms
  // caps the whole send.
  const QDeadlineTimer deadline(timeout_ms);
  SendResult result = SendResult::NoAnswer;
  if (write_frame(copy_data_frame(dw_data, data), deadline)) result = await_acknowledgement(handler, deadline);
  // Giving up is final: an acknowledgement queued by now still counts, a
  // later one can no longer be queued, so the peer never takes a message
  // its sender was told had failed.
  if (result != SendResult::Acknowledged && withdraw_from_wait()) return SendResult::Acknowledged;
  return result;
}

CopyDataConnection::SendResult CopyDataConnection::await_acknowledgement(const Handler& handler,
                                                                         const QDeadlineTimer& deadline) {
  for (;;) {
    std::optional<CopyDataFrame> frame = read_frame(deadline);
    // A reader that broke gives Broken; a timeout or a disconnection gives NoAnswer.
    if (!frame) return reader_.broken() ? SendResult::Broken : SendResult::NoAnswer;
    if (frame->kind == FrameKind::Ack) return SendResult::Acknowledged;
    // Acknowledged first: the message is taken only once its sender has that in hand.
    if (frame->kind == FrameKind::CopyData && acknowledge() && handler) handler(frame->dw_data, frame->data);
  }
}

bool CopyDataConnection::acknowledge() {
  // Something of ours still unwritten would be overtaken by the acknowledgement.
  return is_open() && socket_->bytesToWrite() == 0 && send_acknowledgement(socket_->socketDescriptor());
}

bool CopyDataConnection::withdraw_from_wait() {
  if (!socket_ || socket_->state() != QLocalSocket::ConnectedState) return false;
  reader_.append(socket_->readAll());
  // Frames that withdraw hands back are fed to the same reader after the socket's own bytes, so
  // their order is kept.
  reader_.append(withdraw(socket_->socketDescriptor()));
  CopyDataFrame frame;
  while (reader_.next(&frame) == FrameReader::Result::Frame) {
    if (frame.kind == FrameKind::Ack) return true;
  }
  return false;
}

std::unique_ptr<CopyDataConnection> find_window_by_title(const QString& path, const QString& title_part,
                                                         int timeout_ms) {
  const QDeadlineTimer deadline(timeout_ms);
  std::unique_ptr<CopyDataConnection> connection = CopyDataConnection::connect_to(path, timeout_ms);
  if (!connection) return nullptr;
  // The peer's first frame must be a Hello whose title contains title_part, compared
  // case-sensitively; otherwise the connection is dropped.
  const std::optional<CopyDataFrame> hello = connection->read_frame(deadline);
  if (!hello || hello->kind != FrameKind::Hello || !greeting_title(*hello).contains(title_part, Qt::CaseSensitive))
    return nullptr;
  return connection;
}

}  // namespace platform
