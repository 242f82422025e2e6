#pragma once

namespace portal {

// The cookies of the browser runtime all insurer tabs share. The run deletes
// them before it closes each previous tab, so a portal never sees the last
// run's session.
class BrowserCookies {
 public:
  virtual ~BrowserCookies() = default;
  virtual void delete_all_cookies() = 0;
};

}  // namespace portal
