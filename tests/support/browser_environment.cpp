/*
 * Selects Qt's offscreen platform, then hands the browser set-up switches turning off GPU,
 * background networking, component updates and first-run steps.
 */
#include "support/browser_environment.h"

#include <QtGlobal>

#include "app/browser_runtime.h"

namespace test_support {

void prepare_browser_environment() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  configure_browser_environment({"--disable-gpu", "--disable-background-networking",
                                 "--disable-component-update", "--no-first-run"});
}

}  // namespace test_support
