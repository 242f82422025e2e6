#pragma once
#include <QString>
#include <functional>

class QWebEnginePage;

namespace portal {

// Runs `code` in the page's main frame, in the page's main world (the world of
// the bridge and of the portal's own objects). Its result is not read: values
// come back through the page bridge only. `done`, when given, is called once
// the code has run (also when it failed in the page), so that what must follow
// it can wait for it. Nothing is logged, the code may hold passwords.
void run_page_script(QWebEnginePage* page, const QString& code, std::function<void()> done = {});

}  // namespace portal
