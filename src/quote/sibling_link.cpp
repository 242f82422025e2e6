/*
 * Connects the quote record to the sibling program over copy-data messages. The server is created
 * on this program's endpoint and owned as a Qt child. Each message it receives goes to WMCopyData.
 * The button's request sends its reply there too, so both paths end in quote::WMCopyData against
 * the same record. Listening and holding are passed straight to the server.
 */
#include "quote/sibling_link.h"

#include "data/memtable/memtable.h"
#include "platform/copydata_connection.h"
#include "platform/copydata_endpoint.h"
#include "platform/copydata_server.h"
#include "quote/quote_record.h"
#include "quote/sibling_intake.h"

namespace quote {

SiblingLink::SiblingLink(MemTable& tt, Notifier notify, QString own_endpoint, QString sibling_endpoint,
                         QObject* parent)
    : QObject(parent),
      tt_(tt),
      notify_(std::move(notify)),
      sibling_endpoint_(std::move(sibling_endpoint)),
      server_(new platform::CopyDataServer(std::move(own_endpoint), this)) {
  // Clients the sibling sends without being asked arrive through this connection.
  connect(server_, &platform::CopyDataServer::copy_data, this, &SiblingLink::WMCopyData);
}

SiblingLink::~SiblingLink() = default;

QString SiblingLink::default_own_endpoint() {
  return platform::copydata_endpoint(QString::fromLatin1(kOwnEndpointName));
}

QString SiblingLink::default_sibling_endpoint() {
  return platform::copydata_endpoint(QString::fromLatin1(kSiblingEndpointName));
}

bool SiblingLink::start_listening() { return server_->listen(); }

void SiblingLink::stop_listening() { server_->close(); }

bool SiblingLink::is_listening() const { return server_->is_listening(); }

void SiblingLink::hold(bool held) { server_->hold(held); }

bool SiblingLink::btn_briskoClick() {
  // No request goes out while there is no record to take a client, and the agent is not told in
  // that case.
  if (!quote_ready(tt_)) return false;
  std::unique_ptr<platform::CopyDataConnection> sibling = platform::find_window_by_title(
      sibling_endpoint_, QString::fromUtf8(kSiblingTitlePart), kSiblingConnectMs);
  if (!sibling) {
    if (notify_) notify_(QString::fromUtf8(kSiblingMissingText));
    return false;
  }
  // The request is an empty wide text: one zero byte, as the sibling expects.
  // Whether it is acknowledged in time does not matter: the client may come later.
  sibling->send_copy_data(kIntakeTag, QByteArray(1, '\0'),
                          [this](quint64 dw_data, const QByteArray& data) { WMCopyData(dw_data, data); },
                          kSiblingRequestMs);
  return true;
}

// Whether the message was taken is not used here.
void SiblingLink::WMCopyData(quint64 dw_data, const QByteArray& data) { quote::WMCopyData(tt_, dw_data, data); }

}  // namespace quote
