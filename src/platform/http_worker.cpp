/*
 * Makes cancel flags that are raised when their owning object is destroyed, for abandoning worker
 * calls.
 */
#include "platform/http_worker.h"

namespace platform {

CancelFlag cancel_on_destroy(QObject* owner) {
  auto flag = std::make_shared<std::atomic<bool>>(false);
  QObject::connect(owner, &QObject::destroyed, [flag] { flag->store(true); });
  return flag;
}

}  // namespace platform
