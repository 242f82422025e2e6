#include "matching/ui/tab_host_page_port.h"

#include "portal/tabs/browser_tab_host.h"

namespace matching {

bool TabHostPagePort::has_browser(int id) const { return tabs_.SearchChromium_id(id) != nullptr; }

void TabHostPagePort::run_code(int id, const QString& code) { tabs_.run_page_script(id, code); }

}  // namespace matching
