#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include "platform/copydata_frame.h"

class QLocalServer;
class QLocalSocket;

namespace platform {

// Makes `server` listen on an owner-only socket at `path`. A socket file left
// by a program that has ended is replaced; one that still answers is left
// to its owner and false is returned.
bool listen_owner_only(QLocalServer& server, const QString& path);

// This program's end of the copy-data exchange: a socket other programs of
// the same user connect to, as they would send a window message to the main
// window. It never blocks: frames are read as they arrive on the event loop.
//
// Every connection is checked first: a peer of another user is dropped
// before a byte is read. A frame that breaks the format (or is larger than
// the cap) drops the connection and nothing of it is delivered.
class CopyDataServer : public QObject {
  Q_OBJECT
 public:
  explicit CopyDataServer(QString path, QObject* parent = nullptr);
  ~CopyDataServer() override;

  const QString& path() const { return path_; }
  // Starts listening (see listen_owner_only).
  bool listen();
  // Stops listening, drops every connection and removes the socket file.
  void close();
  bool is_listening() const;

 signals:
  // A copy-data message arrived. Handlers connected directly run before the
  // sender gets its acknowledgement.
  void copy_data(quint64 dw_data, const QByteArray& data);

 private:
  void accept_connections();
  void read_from(QLocalSocket* socket);
  void drop(QLocalSocket* socket);

  QString path_;
  QLocalServer* server_;
  QHash<QLocalSocket*, FrameReader> readers_;
};

}  // namespace platform
