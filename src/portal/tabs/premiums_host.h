#pragma once
#include "data/memtable/memtable_fwd.h"
#include "portal/run/premiums.h"

namespace portal {

class BrowserTabHost;

// The results' view in the program: the insurer table `ttu` behind the
// insurer grid, the insurer tabs of the tab host and the application's
// override cursor.
class TabHostResultsView : public ResultsView {
 public:
  TabHostResultsView(BrowserTabHost& tabs, MemTable& ttu) : tabs_(tabs), ttu_(ttu) {}
  ~TabHostResultsView() override;

  bool write_result(int id, double oc, const QString& pojazd) override;
  void clear_tab_icon(int id) override;
  bool has_browser(int id) const override;
  void run_page_script(int id, const QString& code) override;
  // Qt's override cursor is a stack: the hourglass is pushed only when no
  // override cursor is set, and only ours is taken off again, so a double
  // click on refresh cannot leave the hourglass behind.
  void set_wait_cursor(bool on) override;

 private:
  BrowserTabHost& tabs_;
  MemTable& ttu_;
  bool our_cursor_ = false;
};

}  // namespace portal
