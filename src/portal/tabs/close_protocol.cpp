/*
 * Turns each close request of the main window into a verdict from three flags, and records which
 * browser pages are gone so that a later request can be allowed.
 */
#include "portal/tabs/close_protocol.h"

#include <cstddef>

namespace portal {

CloseProtocol::Verdict CloseProtocol::close_requested(int page_count) {
  // Checked before anything is stopped: a refused request must leave the
  // running scripts alone.
  if (closing_tab_) return Verdict::RefuseWhileTabCloses;
  if (closing_) return can_close_ ? Verdict::Allow : Verdict::RefuseWhileClosing;
  // With only the data page there is no browser to wait for, so closing never begins and the
  // window may close at once.
  if (page_count <= 1) return Verdict::CloseProgramAndAllow;
  closing_ = true;
  marks_.assign(static_cast<std::size_t>(page_count), false);
  return Verdict::BeginClosing;
}

bool CloseProtocol::mark_page(int index) {
  // Marks given before closing began, and marks for the data page or beyond the page count, are
  // ignored.
  if (!closing_ || index <= 0 || index >= static_cast<int>(marks_.size())) return false;
  marks_[static_cast<std::size_t>(index)] = true;
  // Example with three pages: marking 1 returns false, marking 2 then returns true, and marking 2
  // again returns false.
  if (can_close_ || !AllTabsMarked()) return false;
  can_close_ = true;
  return true;
}

bool CloseProtocol::AllTabsMarked() const {
  for (std::size_t i = 1; i < marks_.size(); ++i) {
    if (!marks_[i]) return false;
  }
  return true;
}

}  // namespace portal
