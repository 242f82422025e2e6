#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace portal {

// The object a tab's web channel publishes to its page. It knows which insurer
// the tab belongs to, so every message arrives with its sender. Pages can only
// call `send`; the receiver is a plain callback (a Qt signal would be visible
// to the page through the channel).
class BridgeEndpoint : public QObject {
  Q_OBJECT
 public:
  using Receiver = std::function<void(int insurer_id, const QString& tag, const QString& value)>;

  BridgeEndpoint(int insurer_id, Receiver receiver, QObject* parent = nullptr);

  int insurer_id() const { return insurer_id_; }
  // A browser prepared before its insurer was known gets it here, before its
  // first page loads.
  void assign_insurer(int insurer_id) { insurer_id_ = insurer_id; }
  // After this, calls from the page are dropped (the tab is closing).
  void disconnect_receiver() { receiver_ = nullptr; }

  // Called by the page's shim: `myextension.sendresulttobrowser(value, tag)`.
  Q_INVOKABLE void send(const QString& value, const QString& tag);

 private:
  int insurer_id_;
  Receiver receiver_;
};

}  // namespace portal
