#pragma once
#include "data/memtable/memtable_fwd.h"
#include "portal/run/premiums.h"

namespace portal {

// The results' view in the program: the insurer table `ttu` behind the
// insurer grid and the application's override cursor.
class QtResultsView : public ResultsView {
 public:
  explicit QtResultsView(MemTable& ttu) : ttu_(ttu) {}
  ~QtResultsView() override;

  bool write_result(int id, double oc, const QString& pojazd) override;
  // Qt's override cursor is a stack: the hourglass is pushed only when no
  // override cursor is set, and only ours is taken off again, so a double
  // click on refresh cannot leave the hourglass behind.
  void set_wait_cursor(bool on) override;

 private:
  MemTable& ttu_;
  bool our_cursor_ = false;
};

}  // namespace portal
