#pragma once
#include <QObject>
#include <QString>
#include <sys/types.h>

class QSocketNotifier;
class QTimer;

namespace platform {

// A listening local stream socket that stays up for as long as its owner
// wants it. An accept that fails for want of descriptors or memory leaves
// the waiting peer in the queue and is tried again shortly; the socket file
// is never removed behind the owner's back.
class LocalListener : public QObject {
  Q_OBJECT
 public:
  // How long a failed accept waits before the queue is tried again.
  static constexpr int kAcceptRetryMs = 250;

  explicit LocalListener(QObject* parent = nullptr);
  ~LocalListener() override;

  // Listens on an owner-only socket at `path` (mode 0600 before the file
  // appears under that name). A socket file left by a program that has ended
  // is replaced; one that still answers is left to its owner and false is
  // returned.
  bool listen(const QString& path);
  // Stops listening and removes the socket file, if it is still the one made here.
  void close();
  bool is_listening() const { return fd_ >= 0; }

  // The next waiting connection (non-blocking, close-on-exec); the caller
  // owns it. -1 when none is waiting or it cannot be taken now (then
  // `ready` comes again once it is worth trying).
  int take();
  // The owner has no room for more connections: the queue is left alone
  // until it says so again.
  void set_room(bool room);

 signals:
  // A peer is waiting to be taken.
  void ready();

 private:
  void update_notifier();

  int fd_ = -1;
  QString path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool room_ = true;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* retry_;
};

}  // namespace platform
