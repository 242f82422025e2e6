/*
 * Runs code in the page's main world and reports only that it finished, never its result.
 */
#include "portal/tabs/page_script_runner.h"

#include <QWebEnginePage>
#include <QWebEngineScript>

namespace portal {

void run_page_script(QWebEnginePage* page, const QString& code, std::function<void()> done) {
  if (!page) return;
  // Without `done`, no result callback is registered at all.
  if (!done) {
    page->runJavaScript(code, QWebEngineScript::MainWorld);
    return;
  }
  page->runJavaScript(code, QWebEngineScript::MainWorld, [done = std::move(done)](const QVariant&) { done(); });
}

}  // namespace portal
