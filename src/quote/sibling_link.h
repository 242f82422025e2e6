#pragma once
#include <QObject>
#include <QString>

#include "data/bind_to_kb.h"
#include "data/memtable/memtable_fwd.h"

namespace platform {
class CopyDataServer;
}

// The exchange with the sibling agency program: the button asks it for the
// client it has on screen, and every client it sends (asked for or not)
// replaces the quote record. Both programs belong to the same desktop user;
// nothing from another user is taken.
namespace quote {

inline constexpr const char* kSiblingMissingText =
    "Nie mogę połączyć się z programem Brisko (być może jest on zamknięty lub nie jesteś zalogowany)!";
// The sibling's greeting holds this while an agent is signed in to it.
inline constexpr const char* kSiblingTitlePart = "Brisko [";
// The endpoint names of the two programs in the user's meeting folder.
inline constexpr const char* kSiblingEndpointName = "brisko";
inline constexpr const char* kOwnEndpointName = "velmaro";
// Reaching the sibling and its greeting; then its handling of the request.
inline constexpr int kSiblingConnectMs = 1000;
inline constexpr int kSiblingRequestMs = 5000;

class SiblingLink : public QObject {
  Q_OBJECT
 public:
  // `tt` is the quote record the clients go into; `notify` tells the agent.
  // The two socket paths are this program's and the sibling's.
  SiblingLink(MemTable& tt, Notifier notify, QString own_endpoint, QString sibling_endpoint,
              QObject* parent = nullptr);
  ~SiblingLink() override;

  // The sockets in the user's meeting folder.
  static QString default_own_endpoint();
  static QString default_sibling_endpoint();

  // Clients are taken only while listening: from the moment the quote record
  // exists until the program closes.
  bool start_listening();
  void stop_listening();
  bool is_listening() const;
  // While held, clients the sibling sends are not taken (it is told so when
  // its wait runs out): for when the program is about to end.
  void hold(bool held);

  // Asks the sibling for its current client and waits (at most a few
  // seconds, without running the event loop) until it has taken the
  // request. A client it sends meanwhile replaces the quote at once. When
  // the sibling cannot be reached the agent is told; false then.
  bool btn_briskoClick();

  // Every copy-data message from the sibling comes here.
  void WMCopyData(quint64 dw_data, const QByteArray& data);

 private:
  MemTable& tt_;
  Notifier notify_;
  QString sibling_endpoint_;
  platform::CopyDataServer* server_;
};

}  // namespace quote
