#pragma once
#include "matching/page_port.h"

namespace portal {
class BrowserTabHost;
}

namespace matching {

// The matchers' page port in the program: the insurer tabs of the browser tab host.
class TabHostPagePort : public ScriptPagePort {
 public:
  explicit TabHostPagePort(portal::BrowserTabHost& tabs) : tabs_(tabs) {}

  bool has_browser(int id) const override;
  void focus_browser(int id) override;

 protected:
  void run_code(int id, const QString& code) override;

 private:
  portal::BrowserTabHost& tabs_;
};

}  // namespace matching
