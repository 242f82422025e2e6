/*
 * Tests how premium texts become numbers in the results window. choose_premium picks among three
 * variant amounts, slot_premium parses a slot's texts, wstaw_kwota_oc writes one slot through a
 * ResultsView and clears the tab's progress flag, and write_premium_row and write_vehicle_row
 * update a single insurer row of a MemTable. The PremiumRefresh tests drive its writing timer by
 * hand: a press sends page code built by refresh_plan, answers come back as woc, w2oc and w3oc
 * bridge messages, and the writing waits for them within a time bound. A final test carries one
 * premium from a fake page through the bridge to its row.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "data/memtable/memtable.h"
#include "portal/run/premiums.h"
#include "portal/run/refresh.h"
#include "portal/slots/run_slot.h"
#include "portal/run/bridge_messages.h"
#include "portal/slots/slot_timer.h"
#include "support/fake_insurer_tabs.h"

namespace {

// Records what the results did to the window.
class FakeResultsView : public portal::ResultsView {
 public:
  // Records every write and returns rows_exist, so a test can make the window report a missing
  // row.
  bool write_result(int id, double oc, const QString& pojazd) override {
    writes.push_back({id, oc, pojazd});
    return rows_exist;
  }
  void set_wait_cursor(bool on) override { cursor.push_back(on); }

  struct Write {
    int id;
    double oc;
    QString pojazd;
  };
  std::vector<Write> writes;
  std::vector<bool> cursor;
  bool rows_exist = true;
};

// The results straight into an insurer table, as the program writes them.
class TableResultsView : public portal::ResultsView {
 public:
  explicit TableResultsView(memtable::MemTable& ttu) : ttu_(ttu) {}
  bool write_result(int id, double oc, const QString& pojazd) override {
    return portal::write_premium_row(ttu_, id, oc, pojazd);
  }
  void set_wait_cursor(bool) override {}

 private:
  memtable::MemTable& ttu_;
};

}  // namespace

// The rule as these rows fix it: an a of 0 or below is returned as it is. Otherwise b or c
// replaces a only when it is above 0 and lower. So 1000, -1, 999 gives 999, and 1000, 1200, 1300
// keeps 1000.
TEST(ChoosePremium, ThreeVariants) {
  struct Case {
    double a, b, c, expected;
  };
  const std::vector<Case> cases = {
      {1200, 1100, 0, 1100}, {0, 900, 0, 0},       {1000, 800, 900, 800}, {1000, 900, 800, 800},
      {-5, 10, 20, -5},      {1000, 0, 0, 1000},   {1000, 1200, 1300, 1000}, {1000, -1, 999, 999},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(portal::choose_premium(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

// An empty first text gives no premium at all, while a first text with no digits ("brak") gives 0.
// Spaces, no-break spaces and a trailing "zł" are skipped and the comma is the decimal point. A
// line feed is skipped inside the number ("1\n200,00" is 1200), but a carriage return ends it
// ("1\r200" is 1).
TEST(SlotPremium, TextsToThePremiumShown) {
  struct Case {
    const char* name;
    QString a, b, c, ozn;
    std::optional<double> expected;
  };
  const std::vector<Case> cases = {
      {"second lower", "1 200,00", "1 100,00", "", "X", 1100},
      {"first shows no amount", "brak", "900", "", "X", 0},
      {"first empty", "", "900", "", "X", std::nullopt},
      {"third lowest", "1000 zł", "900 zł", "800 zł", "X", 800},
      {"Proama thousands", "1 234,56 zł", "", "", "Proama", 1234.56},
      {"line feed inside", "1\n200,00", "", "", "X", 1200},
      {"carriage return ends", "1\r200", "", "", "X", 1},
      {"no-break space", QStringLiteral("1\u00a0200,00 zł"), "", "", "X", 1200},
      {"line feed in second", "1000", "9\n00", "", "X", 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> got = portal::slot_premium(c.a, c.b, c.c, c.ozn);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
  }
}

// Slot 1 is written with the lower variant, 1100, and its vehicle, and tab 11 is marked not in
// progress. Slot 2 has only a second variant and writes nothing. Slots 0 and 30 are out of range,
// so only one write and one progress change are expected.
TEST(WstawKwotaOc, WritesTheRowAndClearsTheIcon) {
  auto table = std::make_unique<SlotTable>();
  table->ile_aa = 2;
  table->aa[1].id = 11;
  table->aa[1].kwota_oc = "1 200,00 zł";
  table->aa[1].kwota2_oc = "1 100,00 zł";
  table->aa[1].pojazd = "Škoda Fabia 1.4";
  table->aa[2].id = 12;
  table->aa[2].kwota2_oc = "900";
  FakeResultsView view;
  test_support::FakeInsurerTabs tabs;
  tabs.browsers = {11, 12};

  EXPECT_TRUE(portal::wstaw_kwota_oc(*table, 1, tabs, view));
  EXPECT_FALSE(portal::wstaw_kwota_oc(*table, 2, tabs, view));  // no first premium: nothing
  EXPECT_FALSE(portal::wstaw_kwota_oc(*table, 0, tabs, view));
  EXPECT_FALSE(portal::wstaw_kwota_oc(*table, 30, tabs, view));
  ASSERT_EQ(view.writes.size(), 1u);
  EXPECT_EQ(view.writes[0].id, 11);
  EXPECT_DOUBLE_EQ(view.writes[0].oc, 1100);
  EXPECT_EQ(view.writes[0].pojazd, "Škoda Fabia 1.4");
  EXPECT_EQ(tabs.in_progress, (std::vector<std::pair<int, bool>>{{11, false}}));
}

// A closed table refuses writes. Id 0 does not match the row whose id was never set, and a write
// to id 5 leaves that row's oc and pojazd null. write_vehicle_row changes only pojazd and keeps
// the premium already in the row.
TEST(WritePremiumRow, OnlyTheInsurersOwnRow) {
  memtable::MemTable ttu;
  ttu.set_columns({{"id", memtable::ColumnType::Integer, 0},
                   memtable::text_column("nazwa"),
                   {"oc", memtable::ColumnType::Float, 0},
                   memtable::text_column("pojazd")});
  EXPECT_FALSE(portal::write_premium_row(ttu, 5, 1.0, "x"));  // closed
  ttu.open();
  const int no_id = ttu.append_row();
  const int five = ttu.append_row();
  ttu.set_value(five, u"id", 5);
  ttu.set_value(five, u"oc", 0.0);

  EXPECT_TRUE(portal::write_premium_row(ttu, 5, 987.65, "Audi A4"));
  EXPECT_DOUBLE_EQ(ttu.number(five, u"oc"), 987.65);
  EXPECT_EQ(ttu.text(five, u"pojazd"), "Audi A4");
  EXPECT_FALSE(portal::write_premium_row(ttu, 6, 1.0, "other"));
  EXPECT_FALSE(portal::write_premium_row(ttu, 0, 1.0, "other"));  // a row without an id is nobody's
  EXPECT_TRUE(ttu.is_null(no_id, u"oc"));
  EXPECT_DOUBLE_EQ(ttu.number(five, u"oc"), 987.65);

  // A vehicle chosen after the script went on: the description alone, the premium stays.
  EXPECT_TRUE(portal::write_vehicle_row(ttu, 5, "Audi A4 2.0 TDI"));
  EXPECT_EQ(ttu.text(five, u"pojazd"), "Audi A4 2.0 TDI");
  EXPECT_DOUBLE_EQ(ttu.number(five, u"oc"), 987.65);
  EXPECT_FALSE(portal::write_vehicle_row(ttu, 6, "other"));
  EXPECT_TRUE(ttu.is_null(no_id, u"pojazd"));
}

// The plan holds one entry per non-empty selector, in slot order and then variant order. Slot 2 is
// skipped because its tab is reported closed, and slot 4 is beyond ile_aa. Each entry's code reads
// textContent and sends it with refresh_tag(variant, slot, id); single quotes inside a selector
// are escaped with a backslash so they survive the quoted querySelector argument.
TEST(RefreshPlan, SelectorsTagsAndClosedTabs) {
  auto table = std::make_unique<SlotTable>();
  table->ile_aa = 3;
  table->aa[1].id = 21;
  table->aa[1].skladka_oc = "#oc";
  table->aa[1].skladka3_oc = "span[data-x='y']";
  table->aa[2].id = 22;
  table->aa[2].skladka_oc = "#gone";
  table->aa[3].id = 23;
  table->aa[3].skladka2_oc = "#two";
  table->aa[4].id = 24;  // beyond ile_aa
  table->aa[4].skladka_oc = "#x";

  const auto plan = portal::refresh_plan(*table, [](int id) { return id != 22; });
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].id, 21);
  EXPECT_EQ(plan[0].code,
            "var x = document.querySelector('#oc');var testhtml = \"\";testhtml = x.textContent;"
            "myextension.sendresulttobrowser(testhtml, 'msg_1_woc_21');");
  EXPECT_EQ(plan[1].code,
            "var x = document.querySelector('span[data-x=\\'y\\']');var testhtml = \"\";testhtml = x.textContent;"
            "myextension.sendresulttobrowser(testhtml, 'msg_1_w3oc_21');");
  EXPECT_EQ(plan[2].slot, 3);
  EXPECT_TRUE(plan[2].code.endsWith("'msg_3_w2oc_23');"));
  EXPECT_EQ(portal::refresh_tag(1, 5, 9), "msg_5_woc_9");
  EXPECT_EQ(portal::refresh_tag(2, 5, 9), "msg_5_w2oc_9");
  EXPECT_EQ(portal::refresh_tag(3, 5, 9), "msg_5_w3oc_9");
}

// With no slots, a press only switches the cursor on and arms the one-second timer. The tick then
// stops the timer and switches the cursor off, with no page code and no write.
TEST(PremiumRefresh, NoSlotsOnlySwitchesTheCursor) {
  auto table = std::make_unique<SlotTable>();
  FakeResultsView view;
  test_support::FakeInsurerTabs tabs;
  tabs.browsers = {31, 32};
  portal::PremiumRefresh refresh(*table, tabs, view);
  refresh.btn_refrClick();
  EXPECT_TRUE(refresh.Timer_wpisz_oc().enabled());
  EXPECT_EQ(refresh.Timer_wpisz_oc().interval(), 1000);
  refresh.Timer_wpisz_ocTimer();
  EXPECT_FALSE(refresh.Timer_wpisz_oc().enabled());
  EXPECT_TRUE(tabs.page_code.empty());
  EXPECT_TRUE(view.writes.empty());
  EXPECT_EQ(view.cursor, (std::vector<bool>{true, false}));
}

// Two slots are read again. After one second only slot 2 has answered, so the tick writes nothing
// and keeps the timer running with the cursor on. The last answer plus answer_came sets the
// interval to 0, and the next tick writes every slot in slot order: slot 1 with 500 and slot 2
// with 650.
TEST(PremiumRefresh, ReadsAgainAndRewritesEverySlot) {
  auto table = std::make_unique<SlotTable>();
  table->ile_aa = 2;
  table->aa[1].id = 31;
  table->aa[1].skladka_oc = "#oc";
  table->aa[1].kwota_oc = "500";
  table->aa[2].id = 32;
  table->aa[2].skladka_oc = "#oc";
  table->aa[2].kwota_oc = "700";
  FakeResultsView view;
  test_support::FakeInsurerTabs tabs;
  tabs.browsers = {31, 32};
  portal::PremiumRefresh refresh(*table, tabs, view);
  refresh.btn_refrClick();
  ASSERT_EQ(tabs.page_code.size(), 2u);
  EXPECT_EQ(tabs.page_code[0].first, 31);
  EXPECT_EQ(tabs.page_code[1].first, 32);
  // One answer arrives within the second: the writing waits for the other.
  portal::apply_bridge_message(*table, "msg_2_woc_32", "650");
  refresh.Timer_wpisz_ocTimer();
  EXPECT_TRUE(view.writes.empty());
  EXPECT_TRUE(refresh.Timer_wpisz_oc().enabled());
  EXPECT_EQ(view.cursor, (std::vector<bool>{true}));
  portal::apply_bridge_message(*table, "msg_1_woc_31", "500");
  refresh.answer_came();
  EXPECT_EQ(refresh.Timer_wpisz_oc().interval(), 0);
  refresh.Timer_wpisz_ocTimer();
  ASSERT_EQ(view.writes.size(), 2u);
  EXPECT_DOUBLE_EQ(view.writes[0].oc, 500);
  EXPECT_DOUBLE_EQ(view.writes[1].oc, 650);
  EXPECT_EQ(view.cursor, (std::vector<bool>{true, false}));
}

namespace {

// The refresh writes one second after the press, and waits up to ten seconds
// more for readings still unanswered then. The timeline is played on a clock
// the test moves: the writing timer ticks its interval after it was last
// started (as its handler, the test calls the writing then), and the page
// answers at the row's time.
struct RefreshBoundCase {
  const char* name;
  qint64 answer_at_ms;
  double written;  // the premium the writing puts in the row
};

class PremiumRefreshBound : public ::testing::TestWithParam<RefreshBoundCase> {};

// The loop plays a manual clock. Each turn either delivers the page's answer, if it falls before
// the next tick, or jumps to that tick and runs the writing. For example, with an answer at 12000
// the ticks at 1000 and 11000 pass unanswered, and the write at 11000 keeps the old 500. An answer
// at 10999 comes first, answer_came sets the interval to 0, and the write happens at once with
// 650.
TEST_P(PremiumRefreshBound, TheWritingWaitsTenSecondsAfterItsSecond) {
  const RefreshBoundCase& c = GetParam();
  auto table = std::make_unique<SlotTable>();
  table->ile_aa = 1;
  table->aa[1].id = 31;
  table->aa[1].skladka_oc = "#oc";
  table->aa[1].kwota_oc = "500";
  FakeResultsView view;
  test_support::FakeInsurerTabs tabs;
  tabs.browsers = {31};
  portal::PremiumRefresh refresh(*table, tabs, view);
  qint64 now = 0;
  // Replaces the refresh's clock with the test's `now`, so the ten-second bound is measured on the
  // simulated timeline.
  refresh.now_ms = [&] { return now; };
  SlotTimer& timer = refresh.Timer_wpisz_oc();

  refresh.btn_refrClick();
  std::optional<qint64> written_at;
  bool answered = false;
  // Ten turns are enough for one answer and a few ticks; the cap stops a timer that never writes
  // from looping forever.
  for (int ticks = 0; !written_at && ticks < 10; ++ticks) {
    ASSERT_TRUE(timer.enabled());
    const qint64 tick_at = now + timer.interval();
    // Strictly before: an answer at exactly the tick time counts as arriving after the tick.
    if (!answered && c.answer_at_ms < tick_at) {
      now = c.answer_at_ms;
      portal::apply_bridge_message(*table, "msg_1_woc_31", "650");
      refresh.answer_came();
      answered = true;
      // The next tick is computed again from the answer time and the interval that answer_came
      // set.
      continue;
    }
    now = tick_at;
    refresh.Timer_wpisz_ocTimer();
    if (!view.writes.empty()) written_at = now;
  }
  ASSERT_TRUE(written_at.has_value());
  EXPECT_LE(*written_at, 11000);
  ASSERT_EQ(view.writes.size(), 1u);
  EXPECT_DOUBLE_EQ(view.writes[0].oc, c.written);
  EXPECT_EQ(view.cursor, (std::vector<bool>{true, false}));
}

// Each row's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, PremiumRefreshBound,
    ::testing::Values(RefreshBoundCase{"AnswerWithinTheSecond", 500, 650},
                      RefreshBoundCase{"AnswerAtFiveSeconds", 5000, 650},
                      RefreshBoundCase{"AnswerJustBeforeTheBound", 10999, 650},
                      RefreshBoundCase{"AnswerAtTwelveSeconds", 12000, 500}),
    [](const ::testing::TestParamInfo<RefreshBoundCase>& info) { return std::string(info.param.name); });

}  // namespace

// A page's premium goes through the bridge into its slot and from there into
// its insurer's row; a page that names another insurer's slot changes nothing.
TEST(PremiumMessage, EndsInTheOwnInsurersRowOnly) {
  auto table = std::make_unique<SlotTable>();
  table->ile_aa = 2;
  table->aa[1].id = 11;
  table->aa[2].id = 12;
  memtable::MemTable ttu;
  ttu.set_columns({{"id", memtable::ColumnType::Integer, 0},
                   {"oc", memtable::ColumnType::Float, 0},
                   memtable::text_column("pojazd")});
  ttu.open();
  for (int id : {11, 12}) {
    const int row = ttu.append_row();
    ttu.set_value(row, u"id", id);
    ttu.set_value(row, u"oc", 0.0);
  }
  auto oc_of = [&ttu](int id) {
    for (int row = 0; row < ttu.row_count(); ++row)
      if (ttu.integer(row, u"id") == id) return ttu.number(row, u"oc");
    return -1.0;
  };
  TableResultsView view(ttu);
  test_support::FakeInsurerTabs tabs;
  tabs.browsers = {11, 12};
  // The fake tabs map a tab's insurer id to its slot; page_sends is expected to return false when
  // a tag names another slot.
  tabs.slot_of = [&table](int id) { return table->aa_by_id(id); };
  portal::BridgeMessages bridge(*table);
  // Accepted messages go to the bridge, which writes into the slot table that rewrite_all then
  // copies into the rows.
  tabs.bridge_message = [&bridge](int id, const QString& tag, const QString& value) {
    bridge.on_bridge_message(id, tag, value);
  };

  // Insurer 11's page sends a first premium for its own slot 1; rewrite_all puts 1234 in row 11
  // and leaves row 12 at 0.
  EXPECT_TRUE(tabs.page_sends(11, portal::msg_tag(1, "oc", "11"), "1 234,00 zł"));
  portal::rewrite_all(*table, tabs, view);
  EXPECT_DOUBLE_EQ(oc_of(11), 1234);
  EXPECT_DOUBLE_EQ(oc_of(12), 0);

  // Insurer 12's page names slot 1: dropped, both rows stay as they were.
  EXPECT_FALSE(tabs.page_sends(12, portal::msg_tag(1, "oc", "12"), "5,00 zł"));
  portal::rewrite_all(*table, tabs, view);
  EXPECT_DOUBLE_EQ(oc_of(11), 1234);
  EXPECT_DOUBLE_EQ(oc_of(12), 0);
  // The dropped message must not reach slot 2 either.
  EXPECT_TRUE(table->aa[2].kwota_oc.isEmpty());
}
