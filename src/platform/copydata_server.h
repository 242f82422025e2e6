#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include "platform/copydata_frame.h"

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

class LocalListener;

// Makes a QLocalServer listen on an owner-only socket at `path`. A socket
// file left by a program that has ended is replaced; one that still answers
// is left to its owner and false is returned. Only for the demo stand-in of
// the sibling program: this program's own end uses CopyDataServer.
bool listen_owner_only(QLocalServer& server, const QString& path);

// This program's end of the copy-data exchange: a socket other programs of
// the same user connect to, as they would send a window message to the main
// window. It never blocks: frames are read as they arrive on the event loop.
//
// Every connection is checked first: a peer of another user is dropped
// before a byte is read. A frame that breaks the format (or is larger than
// the cap) drops the connection and nothing of it is delivered.
//
// A message is taken only once its acknowledgement is queued for its sender
// (see copydata_handover.h): a sender that gave up before, and was told it
// failed, never has its message taken later, however long this program was
// busy or the sender waited in the queue.
//
// A peer gets a bounded share: at most `max_connections` are served at once
// (further peers wait in the queue until one ends), and a connection is
// dropped when it has not completed a message within `frame_ms` of being
// taken in or of its last message, whether it sent nothing, a part, or sits
// idle after its last message. Greetings, stray acknowledgements and empty
// messages buy no time: a peer that only keeps its place warm loses it. So
// does one that leaves its acknowledgements unread.
class CopyDataServer : public QObject {
  Q_OBJECT
 public:
  struct Limits {
    int max_connections = 32;
    int frame_ms = 3000;
  };

  explicit CopyDataServer(QString path, QObject* parent = nullptr);
  CopyDataServer(QString path, Limits limits, QObject* parent = nullptr);
  ~CopyDataServer() override;

  const QString& path() const { return path_; }
  // Starts listening (see LocalListener::listen).
  bool listen();
  // Stops listening, drops every connection and removes the socket file.
  void close();
  bool is_listening() const;
  // Connections being served now.
  int connection_count() const { return static_cast<int>(connections_.size()); }
  // While held, no message is read, acknowledged or taken: a sender that
  // waits past its time is told it failed, as when the program is busy.
  // Released, what waits is read at once.
  void hold(bool held);

 signals:
  // A copy-data message arrived and its sender has the acknowledgement.
  void copy_data(quint64 dw_data, const QByteArray& data);
  // A copy-data message arrived after its sender had given up waiting for
  // it: not taken, and the connection is dropped.
  void message_too_late(quint64 dw_data);

 private:
  struct Connection {
    FrameReader reader;
    QTimer* deadline = nullptr;
  };

  void accept_connections();
  void adopt(int fd);
  void read_from(QLocalSocket* socket);
  void drop(QLocalSocket* socket);

  QString path_;
  Limits limits_;
  LocalListener* listener_;
  bool held_ = false;
  QHash<QLocalSocket*, Connection> connections_;
};

}  // namespace platform
