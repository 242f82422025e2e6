#include "app/browser_session.h"

#include "app/browser_runtime.h"
#include "app/main_form.h"
#include "platform/app_paths.h"

namespace {

class RuntimeSession : public BrowserSession {
 public:
  RuntimeSession() : runtime_(platform::program_dir()) {}
  void attach(TMainForm& window) override { window.attach_browser(runtime_); }

 private:
  BrowserRuntime runtime_;
};

}  // namespace

void prepare_browser_process() { configure_browser_environment(); }

std::unique_ptr<BrowserSession> start_browser_session() { return std::make_unique<RuntimeSession>(); }
