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
// A peer gets a bounded share: at most `max_connections` are served at once
// (further peers wait in the queue until one ends), and a connection whose
// next frame is not whole within `frame_ms` is dropped, whether it sent
// nothing, a part, or sits idle after its last message; so is one that
// leaves its acknowledgements unread.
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

 signals:
  // A copy-data message arrived. Handlers connected directly run before the
  // sender gets its acknowledgement.
  void copy_data(quint64 dw_data, const QByteArray& data);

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
  QHash<QLocalSocket*, Connection> connections_;
};

}  // namespace platform
