#include "matching/program_matching.h"

#include "portal/run/bridge_messages.h"

namespace matching {

void ProgramMatching::attach_to(portal::BridgeMessages& bridge) {
  bridge.hooks().set_auto = [this](int n) { engine_.set_auto(n); };
  bridge.hooks().clear_set_auto_wait = [this] { engine_.clear_set_auto_wait(); };
}

}  // namespace matching
