#include "portal/tabs/page_script_runner.h"

#include <QWebEnginePage>
#include <QWebEngineScript>

namespace portal {

void run_page_script(QWebEnginePage* page, const QString& code) {
  if (!page) return;
  page->runJavaScript(code, QWebEngineScript::MainWorld);
}

}  // namespace portal
