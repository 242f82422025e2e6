/*
 * Hands each call a page makes on its endpoint to the receiver, with the insurer id the endpoint
 * holds placed first.
 */
#include "portal/tabs/bridge_endpoint.h"

#include <utility>

namespace portal {

BridgeEndpoint::BridgeEndpoint(int insurer_id, Receiver receiver, QObject* parent)
    : QObject(parent), insurer_id_(insurer_id), receiver_(std::move(receiver)) {}

void BridgeEndpoint::send(const QString& value, const QString& tag) {
  // After disconnect_receiver the callback is empty and the call is dropped.
  if (receiver_) receiver_(insurer_id_, tag, value);
}

}  // namespace portal
