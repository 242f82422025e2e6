/*
 * Drives CloseProtocol with no browsers. WindowDriver turns each verdict of close_requested into
 * the stop and close_program counts the tab host would produce. browser_gone stands in for a
 * browser going away, and a true result from mark_page asks the window to close again. With more
 * than one page, a close request starts closing; marks for indexes 1 to pages-1 must follow before
 * FCanClose holds.
 */
#include "portal/tabs/close_protocol.h"

#include <gtest/gtest.h>

#include <vector>

using portal::CloseProtocol;
using Verdict = CloseProtocol::Verdict;

namespace {

// Plays the main window around the protocol: counts close_program and stop
// requests the way the tab host acts on each verdict.
struct WindowDriver {
  CloseProtocol protocol;
  int pages = 1;
  int close_program_calls = 0;
  int stop_calls = 0;
  int closes_again = 0;

  bool request_close() {
    const Verdict v = protocol.close_requested(pages);
    // RefuseWhileTabCloses is the only verdict that leaves scripts running. close_program runs
    // only on CloseProgramAndAllow and BeginClosing.
    if (v != Verdict::RefuseWhileTabCloses) ++stop_calls;
    if (v == Verdict::CloseProgramAndAllow || v == Verdict::BeginClosing) ++close_program_calls;
    return v == Verdict::CloseProgramAndAllow || v == Verdict::Allow;
  }
  void browser_gone(int index) {
    if (protocol.mark_page(index)) ++closes_again;
  }
};

}  // namespace

TEST(CloseProtocol, DataPageOnlyClosesAtOnceWithCloseProgram) {
  WindowDriver w;
  EXPECT_TRUE(w.request_close());
  EXPECT_EQ(w.close_program_calls, 1);
  EXPECT_FALSE(w.protocol.FClosing());
}

TEST(CloseProtocol, TabsCloseOnlyAfterEveryBrowserIsGoneAndCloseProgramRunsOnce) {
  WindowDriver w;
  w.pages = 3;
  EXPECT_FALSE(w.request_close());
  EXPECT_TRUE(w.protocol.FClosing());
  EXPECT_FALSE(w.protocol.FCanClose());
  EXPECT_EQ(w.close_program_calls, 1);

  EXPECT_FALSE(w.request_close());  // a second request while browsers remain
  w.browser_gone(2);
  EXPECT_FALSE(w.protocol.AllTabsMarked());
  EXPECT_FALSE(w.request_close());
  w.browser_gone(1);
  EXPECT_TRUE(w.protocol.AllTabsMarked());
  EXPECT_TRUE(w.protocol.FCanClose());
  EXPECT_EQ(w.closes_again, 1);

  // Once every tab is marked, each further request is allowed without a second close_program.
  EXPECT_TRUE(w.request_close());
  EXPECT_TRUE(w.request_close());
  EXPECT_EQ(w.close_program_calls, 1);
}

TEST(CloseProtocol, CloseWhileOneTabClosesIsRefusedWithoutStoppingScripts) {
  WindowDriver w;
  w.pages = 2;
  w.protocol.tab_closing_started();
  EXPECT_FALSE(w.request_close());
  EXPECT_EQ(w.stop_calls, 0);
  EXPECT_EQ(w.close_program_calls, 0);
  EXPECT_FALSE(w.protocol.FClosing());

  w.protocol.tab_closing_finished();
  // The driver's page count is lowered by hand, because the protocol learns the count only from
  // close_requested.
  w.pages = 1;  // the tab is gone
  EXPECT_TRUE(w.request_close());
  EXPECT_EQ(w.close_program_calls, 1);
}

TEST(CloseProtocol, MarksOutsideThePageRangeOrOfTheDataPageDoNothing) {
  WindowDriver w;
  w.pages = 2;
  w.request_close();
  // Index 0 is the data page, and -1, 2 and 99 lie outside pages 1..pages-1. None of them counts
  // as marked.
  for (int index : {0, -1, 2, 99}) w.browser_gone(index);
  EXPECT_FALSE(w.protocol.AllTabsMarked());
  EXPECT_EQ(w.closes_again, 0);
  w.browser_gone(1);
  w.browser_gone(1);  // a late duplicate asks for no second close
  EXPECT_EQ(w.closes_again, 1);
}

TEST(CloseProtocol, MarksBeforeClosingAreIgnored) {
  CloseProtocol p;
  // A mark with no close under way is ignored. AllTabsMarked is true for an empty set of pages,
  // but FCanClose stays false until closing has begun.
  EXPECT_FALSE(p.mark_page(1));
  EXPECT_TRUE(p.AllTabsMarked());  // no pages at all
  EXPECT_FALSE(p.FCanClose());
}
