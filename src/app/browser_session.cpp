#include "app/browser_session.h"

namespace {
class PendingBrowserSession : public BrowserSession {
 public:
  void attach(TMainForm&) override {}
};
}  // namespace

void prepare_browser_process() {}

std::unique_ptr<BrowserSession> start_browser_session() {
  return std::make_unique<PendingBrowserSession>();
}
