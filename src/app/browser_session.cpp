/*
 * Each start path creates the runtime at most once, in the program folder. attach starts it if
 * necessary before handing it to the window.
 */
#include "app/browser_session.h"

#include "app/browser_runtime.h"
#include "app/first_paint.h"
#include "app/main_form.h"
#include "platform/app_paths.h"

void prepare_browser_process() { configure_browser_environment(); }

BrowserSession::BrowserSession() = default;

BrowserSession::~BrowserSession() = default;

void BrowserSession::start_after_first_paint(QWidget& window) {
  // Once the runtime has started, no further post-paint call is queued.
  if (started()) return;
  call_after_first_paint(window, *this, [this] { start(); });
}

void BrowserSession::start() {
  if (!runtime_) runtime_ = std::make_unique<BrowserRuntime>(platform::program_dir());
}

void BrowserSession::attach(TMainForm& window) {
  start();
  window.attach_browser(*runtime_);
}
