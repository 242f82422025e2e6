#pragma once
#include <QString>

class QWebEnginePage;

namespace portal {

// Runs `code` in the page's main frame, in the page's main world (the world of
// the bridge and of the portal's own objects). Never awaited: results come back
// through the page bridge only. Nothing is logged, the code may hold passwords.
void run_page_script(QWebEnginePage* page, const QString& code);

}  // namespace portal
