// The quote-run start: the wait for running scripts, the checks and their
// messages in order, closing the previous tabs one by one, the slot reset
// and fill, and one tab per selected insurer in the order of the table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/memtable/memtable.h"
#include "portal/run/quote_run.h"
#include "portal/run/run_checks.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"
#include "support/event_loop_wait.h"
#include "support/fake_insurer_tabs.h"

using namespace portal;

namespace {

// Day serials compare by their whole value. The refusal cases add fractions of a day to this
// number, so a later time on the same day still counts as today.
constexpr double kToday = 46000;  // a day serial

// Records what the start asked of the world, in order, the tabs included.
class FakeRunHost : public test_support::FakeInsurerTabs, public QuoteRunHost {
 public:
  // Each change is logged, so tests can check that btn_goClick disables the button first and that
  // every finished or refused start logs "enable" last.
  void set_start_enabled(bool enabled) override {
    start_enabled = enabled;
    log.push_back(enabled ? "enable" : "disable");
  }
  // Warnings and information boxes get different prefixes so tests can tell them apart. The text
  // is kept whole, CRLF line breaks included.
  void show_warning(const QString& text) override { log.push_back("warning: " + text); }
  void show_information(const QString& text) override { log.push_back("information: " + text); }
  // A fixed day makes the past-date check compare against kToday whatever the clock says.
  double today() const override { return kToday; }
  // With login_ok false, the start ends right after this call, with no message and no tab closed.
  bool start_login() override {
    log.push_back("start_login");
    return login_ok;
  }
  // An insurer with no entry gets no script, and the run then fills its slot with an empty script.
  std::optional<InsurerScript> insurer_script(int id) override {
    const auto it = scripts.find(id);
    if (it == scripts.end()) return std::nullopt;
    return it->second;
  }
  // This is logged before each close attempt, so a retry after a wait shows a second "cookies"
  // line.
  void delete_all_cookies() override { log.push_back("cookies"); }
  // The tab being closed is gone: what the tab host reports later.
  void finish_close(QuoteRun& run) {
    // The id is read before `closing` is cleared, so tab_closed is told which tab went away rather
    // than 0.
    const int id = closing;
    browsers.erase(id);
    closing = 0;
    // This is called last, so the run sees the browser already erased and `closing` back at 0 when
    // it picks what to do next.
    run.tab_closed(id);
  }

  // This is a reference to the base's action list, so host calls and tab actions land in one
  // ordered log.
  QStringList& log = actions;
  bool start_enabled = true;
  bool login_ok = true;
  std::map<int, InsurerScript> scripts;
};

// Builds a one-row quote that passes every check: the start date is kToday, the first-registration
// serial is far above 100, and type 1 has doors and mileage set. Tests blank single fields to
// trigger one refusal at a time.
MemTable make_quote() {
  MemTable tt;
  // zzagranicy (Boolean) and uwagi (Memo) are never filled, so the tests can show that a null
  // boolean or memo still counts as present.
  tt.set_columns({memtable::text_column("nazwisko"),
                  memtable::text_column("kod"),
                  {"data_od", memtable::ColumnType::DateTime, 0},
                  {"data1_rej", memtable::ColumnType::DateTime, 0},
                  {"rodzaj_poj", memtable::ColumnType::Integer, 0},
                  {"drzwi", memtable::ColumnType::Integer, 0},
                  {"przebieg2", memtable::ColumnType::Integer, 0},
                  {"mockw", memtable::ColumnType::Float, 0},
                  {"zzagranicy", memtable::ColumnType::Boolean, 0},
                  {"uwagi", memtable::ColumnType::Memo, 0}});
  tt.open();
  tt.append_row();
  // A complete passenger car quote starting today.
  tt.set_value(0, u"nazwisko", "Kowalski");
  tt.set_value(0, u"kod", "00-001");
  tt.set_value(0, u"data_od", kToday);
  tt.set_value(0, u"data1_rej", 40000.0);
  tt.set_value(0, u"rodzaj_poj", 1);
  tt.set_value(0, u"drzwi", 5);
  tt.set_value(0, u"przebieg2", 120000);
  tt.set_value(0, u"mockw", 85.0);
  return tt;
}

// wymagane is a pipe-separated list of quote fields the insurer needs, and wait2 becomes the
// slot's wait. An id of 0 leaves the id cell null.
struct InsurerRow {
  int id;
  const char* nazwa;
  bool tak;
  const char* wymagane = "";
  int wait2 = 8;
};

MemTable make_insurers(const std::vector<InsurerRow>& rows) {
  MemTable ttu;
  ttu.set_columns({{"id", memtable::ColumnType::Integer, 0},
                   memtable::text_column("nazwa"),
                   {"tak", memtable::ColumnType::Boolean, 0},
                   memtable::text_column("wymagane"),
                   {"oc", memtable::ColumnType::Float, 0},
                   memtable::text_column("pojazd"),
                   {"wait2", memtable::ColumnType::Integer, 0}});
  ttu.open();
  for (const InsurerRow& in : rows) {
    const int r = ttu.append_row();
    // An id of 0 or less stays null. Such a row can be selected but never gets a slot or a tab.
    if (in.id > 0) ttu.set_value(r, u"id", in.id);
    ttu.set_value(r, u"nazwa", QString::fromUtf8(in.nazwa));
    ttu.set_value(r, u"tak", in.tak);
    ttu.set_value(r, u"wymagane", QString::fromUtf8(in.wymagane));
    // oc and pojazd are filled so the tests can check that a start clears them in every row.
    ttu.set_value(r, u"oc", 321.0);
    ttu.set_value(r, u"pojazd", "Fiat 126p");
    ttu.set_value(r, u"wait2", in.wait2);
  }
  return ttu;
}

// One QuoteRun is wired to both tables and the fake host, which acts as the run's host and as its
// tabs. `run` is declared last, so every member it refers to is built before it.
struct Rig {
  explicit Rig(const std::vector<InsurerRow>& rows) : ttu(make_insurers(rows)), tt(make_quote()) {}
  MemTable ttu;
  MemTable tt;
  SlotTable table;
  bool stop_work = false;
  FakeRunHost host;
  QuoteRun run{host, host, table, stop_work, ttu, tt};

  // The new tabs open one per turn of the event loop: waits until the start
  // has opened them all (or was refused).
  bool start_done() {
    // Returns false if the wait runs out while the run is still starting; the ASSERTs turn that
    // into a failure.
    return test_support::wait_until([this] { return !run.starting(); });
  }
};

}  // namespace

// ---------------------------------------------------------------- missing data

TEST(StartChecks, MissingDataReportForTwoInsurers) {
  // The second row is unselected, so its field is never reported. The first row also lists fields
  // the quote keeps (zzagranicy, uwagi) and an unknown column, and none of these appear. The third
  // row's list has spaces around the pipe.
  Rig rig({{1, "Alfa", true, "nazwisko|kod|zzagranicy|uwagi|nie_ma"},
           {2, "Beta", false, "nazwisko"},
           {3, "Gamma", true, "data1_rej | nazwisko"}});
  rig.tt.set_value(0, u"nazwisko", QString());
  rig.tt.set_value(0, u"kod", QString());
  rig.tt.set_value(0, u"data1_rej", 99.9);  // below 100: no date

  rig.run.start_quote_run();

  // The report has a heading, then one CRLF-separated line per missing field. Lines follow table
  // row order, then each row's own field order, and each gives the field's label with the insurer
  // name in brackets.
  const QString expected =
      QString::fromUtf8("warning: Brak danych: \r\n"
                        " - Nazwisko/nazwa [Alfa]\r\n"
                        " - Kod pocztowy [Alfa]\r\n"
                        " - Data pierwszej rejestracji [Gamma]\r\n"
                        " - Nazwisko/nazwa [Gamma]");
  // There is no start_login, because this check comes before logins. The button is enabled right
  // after the warning.
  EXPECT_EQ(rig.host.log, QStringList({expected, "enable"})) << rig.host.log.join("|").toStdString();
  // A refused start leaves stop_work set; only the slot reset clears it.
  EXPECT_TRUE(rig.stop_work);
  // The previous results are gone from every row, selected or not.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(rig.ttu.number(r, u"oc"), 0.0);
    EXPECT_EQ(rig.ttu.text(r, u"pojazd"), "");
  }
}

// field_missing finds the column whatever the case of the name, and treats a column the table
// lacks as present.
TEST(StartChecks, MissingFieldRulesByColumnType) {
  MemTable tt = make_quote();
  EXPECT_FALSE(field_missing(tt, "nazwisko"));
  EXPECT_FALSE(field_missing(tt, "NAZWISKO"));
  EXPECT_FALSE(field_missing(tt, "nie_ma"));
  // Each column type has its own rule. A null integer, a zero float and a date serial under 100
  // count as missing; 100 itself passes.
  tt.set_null(0, u"drzwi");
  tt.set_value(0, u"mockw", 0.0);
  tt.set_value(0, u"data_od", 99.5);
  tt.set_null(0, u"zzagranicy");
  EXPECT_TRUE(field_missing(tt, "drzwi"));
  EXPECT_TRUE(field_missing(tt, "mockw"));
  EXPECT_TRUE(field_missing(tt, "data_od"));
  tt.set_value(0, u"data_od", 100.0);
  EXPECT_FALSE(field_missing(tt, "data_od"));
  EXPECT_FALSE(field_missing(tt, "zzagranicy"));
  EXPECT_FALSE(field_missing(tt, "uwagi"));
  // required_fields trims each name and drops empty pieces, so a doubled pipe adds nothing.
  EXPECT_EQ(required_fields(" nazwisko |kod||data_od"), QStringList({"nazwisko", "kod", "data_od"}));
}

// ---------------------------------------------------------------- the quote's own refusals

namespace {
struct RefusalCase {
  const char* name;
  std::optional<double> data_od;
  int rodzaj_poj;
  int drzwi;
  int przebieg2;
  const char* refusal;  // "" = passes
};

class QuoteRefusal : public ::testing::TestWithParam<RefusalCase> {};
}  // namespace

// Overrides the start date, vehicle type, doors and mileage of a complete quote, then expects
// either the case's refusal text or none.
TEST_P(QuoteRefusal, DateDoorsMileage) {
  const RefusalCase& c = GetParam();
  MemTable tt = make_quote();
  if (c.data_od)
    tt.set_value(0, u"data_od", *c.data_od);
  else
    tt.set_null(0, u"data_od");
  tt.set_value(0, u"rodzaj_poj", c.rodzaj_poj);
  tt.set_value(0, u"drzwi", c.drzwi);
  tt.set_value(0, u"przebieg2", c.przebieg2);
  const std::optional<QString> refusal = quote_refusal(tt, kToday);
  // An empty refusal string means the case must pass. If a refusal was expected but none came,
  // value_or gives a readable failure message.
  if (*c.refusal)
    EXPECT_EQ(refusal.value_or("(passes)"), QString::fromUtf8(c.refusal));
  else
    EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
}

// The start date is refused when it is null or any amount before kToday, while any time on kToday
// or later passes. The date is checked before doors, and doors before mileage. Only type 1 needs
// doors and mileage; types 2 and 3 pass without either.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteRefusal,
    ::testing::Values(
        RefusalCase{"today", kToday, 1, 5, 1000, ""},
        RefusalCase{"today_afternoon", kToday + 0.75, 1, 5, 1000, ""},
        RefusalCase{"tomorrow", kToday + 1, 1, 5, 1000, ""},
        RefusalCase{"yesterday", kToday - 1, 1, 5, 1000, kPastStartDateText},
        RefusalCase{"yesterday_late", kToday - 0.01, 1, 5, 1000, kPastStartDateText},
        RefusalCase{"no_date", std::nullopt, 1, 5, 1000, kPastStartDateText},
        RefusalCase{"date_before_doors", kToday - 1, 1, 0, 0, kPastStartDateText},
        RefusalCase{"car_without_doors", kToday, 1, 0, 1000, kNoDoorsText},
        RefusalCase{"car_without_doors_or_mileage", kToday, 1, 0, 0, kNoDoorsText},
        RefusalCase{"car_without_mileage", kToday, 1, 3, 0, kNoMileageText},
        RefusalCase{"lorry_without_both", kToday, 3, 0, 0, ""},
        RefusalCase{"motorcycle_without_both", kToday, 2, 0, 0, ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The required-field report passes here, so the date warning is shown alone, before any
// start_login.
TEST(StartChecks, RefusedDateIsShownAfterTheReportChecksAndBeforeLogins) {
  Rig rig({{1, "Alfa", true, "nazwisko"}});
  rig.tt.set_value(0, u"data_od", kToday - 1);
  rig.run.start_quote_run();
  EXPECT_EQ(rig.host.log, QStringList({QString("warning: ") + QString::fromUtf8(kPastStartDateText), "enable"}));
}

// Only start_login and the re-enable are logged. No cookies are cleared, and the existing tab 1
// stays open.
TEST(StartChecks, FailedLoginsStoreEndsTheStartSilently) {
  Rig rig({{1, "Alfa", true}});
  rig.host.browsers = {1};
  rig.host.login_ok = false;
  rig.run.start_quote_run();
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "enable"}));
  EXPECT_TRUE(rig.host.browsers.count(1));
}

// ---------------------------------------------------------------- more than 29

TEST(StartChecks, MoreThan29InsurersAreRefusedFirst) {
  // Thirty selected rows, each with an id, one over the 29 that are allowed.
  std::vector<InsurerRow> rows;
  for (int i = 1; i <= 30; ++i) rows.push_back({i, "TU", true, "nazwisko"});
  Rig rig(rows);
  rig.host.browsers = {1, 2};
  rig.tt.set_value(0, u"nazwisko", QString());  // would be reported too
  rig.tt.set_null(0, u"data_od");
  // The count check comes before the missing-data and date checks. Only the information box
  // appears, no tab is closed, stop_work stays set and the run is not left starting.
  rig.run.start_quote_run();
  EXPECT_EQ(rig.host.log,
            QStringList({QString("information: ") + QString::fromUtf8(kTooManyInsurersText), "enable"}));
  EXPECT_EQ(rig.host.browsers.size(), 2u);
  EXPECT_TRUE(rig.stop_work);
  EXPECT_FALSE(rig.run.starting());
}

TEST(StartChecks, TwentyNineInsurersStart) {
  std::vector<InsurerRow> rows;
  for (int i = 1; i <= 29; ++i) rows.push_back({i, "TU", true});
  rows.push_back({0, "Compensa", true});  // a default row has no id and takes no slot
  Rig rig(rows);
  rig.run.start_quote_run();
  ASSERT_TRUE(rig.start_done());
  // Exactly 29 id rows pass the limit, so the selected row without an id is not counted towards
  // it.
  EXPECT_EQ(rig.table.ile_aa, 29);
  EXPECT_EQ(rig.host.log.count(), 1 + 29 + 1);  // start_login, 29 tabs, enable
}

// ---------------------------------------------------------------- closing the previous tabs

TEST(DelAllTabs, EmptySelectionIsReportedAfterTheTabsAreClosedOneByOne) {
  // No row is selected, yet the previous tabs are still closed before the empty selection is
  // reported.
  Rig rig({{1, "Alfa", false}, {2, "Beta", false}, {3, "Gamma", false}});
  rig.host.browsers = {1, 3};
  // Two slots are still in use from earlier; the reset sets ile_aa to 0 before the first close
  // finishes.
  rig.table.ile_aa = 2;
  rig.run.start_quote_run();
  // Only one close is requested at a time, and cookies are deleted just before it. The run then
  // waits for tab_closed.
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "cookies", "close 1"}));
  EXPECT_TRUE(rig.run.closing_tabs());
  EXPECT_EQ(rig.table.ile_aa, 0);

  // Each finished close starts the next. After the last one, the empty selection is reported and
  // the button is enabled.
  rig.host.finish_close(rig.run);
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "cookies", "close 1", "cookies", "close 3"}));
  rig.host.finish_close(rig.run);
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "cookies", "close 1", "cookies", "close 3",
                                       QString("information: ") + QString::fromUtf8(kNoInsurerText), "enable"}));
  EXPECT_FALSE(rig.run.closing_tabs());
  EXPECT_FALSE(rig.stop_work);  // the slots were reset
}

// Tab 9 is already being closed, so the run clears cookies but requests no close of its own until
// that close finishes.
TEST(DelAllTabs, WaitsForATabTheAgentIsClosing) {
  Rig rig({{1, "Alfa", true}});
  rig.host.browsers = {1, 9};
  rig.host.closing = 9;  // the agent's own click is closing tab 9
  rig.run.start_quote_run();
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "cookies"}));
  rig.host.finish_close(rig.run);  // tab 9 gone: tab 1 is tried again
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "cookies", "cookies", "close 1"}));
  rig.host.finish_close(rig.run);
  ASSERT_TRUE(rig.start_done());
  // mid(4) skips start_login, the two cookie lines and "close 1".
  EXPECT_EQ(rig.host.log.mid(4), QStringList({"tab 1 Alfa", "enable"}));
}

// ---------------------------------------------------------------- slots and tabs

TEST(ZerujAa, ResetsEverySlotAndFillsOnePerSelectedInsurer) {
  // Slot 1 gets id 4, with a script and wait 3, and slot 2 gets id 6, with no script and wait 0.
  // Id 5 is unselected and the id-less row takes no slot.
  Rig rig({{4, "Alfa", true, "", 3}, {5, "Beta", false}, {6, "Warta", true, "", 0}, {0, "Compensa", true}});
  rig.host.scripts[4] = {"titlewait[Logowanie]\r\nclick[#go]", "format_daty[dd.mm.yyyy]"};
  // Slot 3 holds a previous run's state.
  aa_rec& old = rig.table.aa[3];
  old.id = 77;
  old.working = true;
  old.first = false;
  old.s = "wait[1]";
  old.format_daty = "dd";
  old.pojemnosc[2] = {1, 2, "x"};
  old.kwota_oc = "100 zł";
  old.t = std::make_shared<SlotTimer>(77);
  old.mar[1].n = "Fiat";
  old.ile_rok = 7;
  old.i_rok = 4;
  old.wait_tick = 12;
  old.f_drz = "#drzwi";
  // The weak_ptr shows afterwards whether any owner of the old timer is left.
  std::weak_ptr<SlotTimer> old_timer = old.t;
  rig.table.ile_aa = 3;
  rig.stop_work = true;
  std::vector<int> ticks;
  // Records the ids that the run's slot_timer_fired signal carries.
  QObject::connect(&rig.run, &QuoteRun::slot_timer_fired, [&](int id) { ticks.push_back(id); });

  // The reset is called on its own here: there are no checks, no logins and no tabs.
  rig.run.zeruj_aa();

  EXPECT_FALSE(rig.stop_work);
  ASSERT_EQ(rig.table.ile_aa, 2);
  const aa_rec& a = rig.table.aa[1];
  EXPECT_TRUE(a.working);
  EXPECT_TRUE(a.first);
  EXPECT_EQ(a.id, 4);
  EXPECT_EQ(a.ozn, "Alfa");
  EXPECT_EQ(a.s, "titlewait[Logowanie]\r\nclick[#go]");
  // sek starts as a copy of the script.
  EXPECT_EQ(a.sek, a.s);
  EXPECT_EQ(a.params, "format_daty[dd.mm.yyyy]");
  EXPECT_EQ(a.format_daty, "yyyy-mm-dd");  // parameters are read when the tab is added
  EXPECT_EQ(a.wait, 3);
  ASSERT_TRUE(a.t);
  EXPECT_EQ(a.t->tag(), 4);
  // Each filled slot gets its own timer, tagged with the insurer id, set to 300 and left disabled.
  EXPECT_EQ(a.t->interval(), 300);
  EXPECT_FALSE(a.t->enabled());
  ASSERT_TRUE(a.t->on_timer);
  // Calling the timer's callback with the tag emits slot_timer_fired with that tag.
  a.t->on_timer(4);
  EXPECT_EQ(ticks, std::vector<int>({4}));

  const aa_rec& w = rig.table.aa[2];
  EXPECT_EQ(w.id, 6);
  EXPECT_EQ(w.ozn, "Warta");
  EXPECT_EQ(w.s, "");  // no definition: an empty script
  EXPECT_EQ(w.wait, 0);

  // Slot 3 lies beyond the new ile_aa of 2 but is reset anyway: its id becomes 0, it stops
  // working, its defaults are restored and its timer is released.
  const aa_rec& r = rig.table.aa[3];
  EXPECT_EQ(r.id, 0);
  EXPECT_FALSE(r.working);
  EXPECT_TRUE(r.first);
  EXPECT_EQ(r.s, "");
  EXPECT_EQ(r.format_daty, "yyyy-mm-dd");
  EXPECT_EQ(r.pojemnosc[2].v, "");
  EXPECT_EQ(r.kwota_oc, "");
  EXPECT_FALSE(r.t);
  EXPECT_TRUE(old_timer.expired());
  // Not cleared by a reset.
  EXPECT_EQ(r.mar[1].n, "Fiat");
  EXPECT_EQ(r.ile_rok, 7);
  EXPECT_EQ(r.i_rok, 4);
  EXPECT_EQ(r.wait_tick, 12);
  EXPECT_EQ(r.f_drz, "#drzwi");
  // No slot holds the old id 77 any more, so the lookup gives 0; id 6 is found in slot 2.
  EXPECT_EQ(rig.table.aa_by_id(77), 0);
  EXPECT_EQ(rig.table.aa_by_id(6), 2);
}

TEST(StartQuoteRun, OneTabPerSelectedInsurerInTableOrderWithItsParameters) {
  // Id 3 is unselected, but its old tab is open, so it is closed first. Tabs then open for ids 7
  // and 5 in table order.
  Rig rig({{7, "Balcia", true}, {3, "Compensa", false}, {5, "Warta", true}});
  // The second script starts with a comment line; the drzwi2 line after it is still read.
  rig.host.scripts[7] = {"", "format_daty[dd.mm.yyyy]\r\npojemnosc1[0-1400]=A"};
  rig.host.scripts[5] = {"", "; nothing\r\ndrzwi2[4-5]=5d"};
  rig.host.browsers = {3};
  rig.run.start_quote_run();
  rig.host.finish_close(rig.run);
  ASSERT_TRUE(rig.start_done());
  EXPECT_EQ(rig.host.log,
            QStringList({"start_login", "cookies", "close 3", "tab 7 Balcia", "tab 5 Warta", "enable"}));
  EXPECT_EQ(rig.table.ile_aa, 2);
  // Slots follow table order: slot 1 holds id 7 and slot 2 holds id 5.
  EXPECT_EQ(rig.table.aa[1].format_daty, "dd.mm.yyyy");
  EXPECT_EQ(rig.table.aa[1].pojemnosc[1].v, "A");
  EXPECT_EQ(rig.table.aa[2].drzwi[2].v, "5d");
  EXPECT_FALSE(rig.stop_work);
  EXPECT_FALSE(rig.run.starting());
}

// One tab per turn of the event loop, in the order of the table; each tab's
// runner lines are read right after it is added, before the next one.
TEST(StartQuoteRun, TabsOpenOnePerTurnAndTheirParametersRightAfterEach) {
  Rig rig({{1, "Alfa", true}, {2, "Beta", false}, {3, "Gamma", true}, {4, "Delta", true}});
  for (int id : {1, 3, 4}) rig.host.scripts[id] = {"", QStringLiteral("format_daty[%1]").arg(id)};
  std::vector<QString> formats_when_added;
  // Runs each time the fake tabs add a tab, and records every filled slot's date format at that
  // moment.
  rig.host.on_tab_added = [&] {
    for (int k = 1; k <= rig.table.ile_aa; ++k) formats_when_added.push_back(rig.table.aa[k].format_daty);
  };
  rig.run.start_quote_run();
  // The slots are filled now, the tabs come on the turns that follow.
  EXPECT_EQ(rig.host.log, QStringList({"start_login"}));
  EXPECT_EQ(rig.table.ile_aa, 3);
  // Both flags stay true until the last tab has been added.
  EXPECT_TRUE(rig.run.opening_tabs());
  EXPECT_TRUE(rig.run.starting());
  ASSERT_TRUE(rig.start_done());
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "tab 1 Alfa", "tab 3 Gamma", "tab 4 Delta", "enable"}));
  // When each tab was added, the earlier tabs' lines had been read, its own not yet.
  const std::vector<QString> expected = {"yyyy-mm-dd", "yyyy-mm-dd", "yyyy-mm-dd",  //
                                         "1",          "yyyy-mm-dd", "yyyy-mm-dd",  //
                                         "1",          "3",          "yyyy-mm-dd"};
  // Tab 1 saw no slot's lines read yet. Tab 2 saw slot 1's lines read, and tab 3 saw slots 1 and 2
  // read.
  EXPECT_EQ(formats_when_added, expected);
  EXPECT_FALSE(rig.run.opening_tabs());
}

namespace {
struct HalfWayCase {
  const char* name;
  bool window_closes;  // else the start is stopped
};

class StartStoppedHalfWay : public ::testing::TestWithParam<HalfWayCase> {};
}  // namespace

TEST_P(StartStoppedHalfWay, AddsNoFurtherTab) {
  Rig rig({{1, "Alfa", true}, {2, "Beta", true}, {3, "Gamma", true}});
  // Right after the second tab, in its turn.
  rig.host.on_tab_added = [&] {
    // This fires in the turn that added the second tab. Whether the window starts closing or the
    // run is stopped, the third tab never opens.
    if (rig.host.browsers.size() != 2) return;
    if (GetParam().window_closes)
      rig.host.window_closing = true;
    else
      rig.run.stop();
  };
  rig.run.start_quote_run();
  // The condition never holds, so this only runs the event loop for the given timeout.
  test_support::wait_until([] { return false; }, 50);  // turns in which the third tab would come
  EXPECT_EQ(rig.host.log, QStringList({"start_login", "tab 1 Alfa", "tab 2 Beta"}));
  EXPECT_FALSE(rig.run.opening_tabs());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartStoppedHalfWay,
                         ::testing::Values(HalfWayCase{"WindowCloses", true}, HalfWayCase{"StartStopped", false}),
                         [](const ::testing::TestParamInfo<HalfWayCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the start button and its wait

TEST(TimerGo, WaitsForWorkingScriptsAtMost50Ticks) {
  Rig rig({{1, "Alfa", true}});
  rig.table.ile_aa = 1;
  rig.table.aa[1].id = 1;
  rig.table.aa[1].working = true;
  // Slot 1 is still working, so the click only disables the button, sets stop_work and starts the
  // wait timer at tag 0.
  rig.run.btn_goClick();
  EXPECT_EQ(rig.host.log, QStringList({"disable"}));
  EXPECT_TRUE(rig.stop_work);
  EXPECT_TRUE(rig.run.timer_go_active());
  EXPECT_EQ(rig.run.timer_go_tag(), 0);
  rig.run.btn_goClick();  // a second click while starting does nothing
  EXPECT_EQ(rig.host.log, QStringList({"disable"}));

  // For the first 49 ticks the working slot keeps the timer waiting, and nothing more is logged.
  for (int tick = 1; tick < QuoteRun::kTimerGoTicks; ++tick) {
    rig.run.Timer_goTimer();
    ASSERT_TRUE(rig.run.timer_go_active()) << tick;
    ASSERT_EQ(rig.host.log.size(), 1) << tick;
  }
  rig.run.Timer_goTimer();  // the 50th tick starts regardless
  EXPECT_FALSE(rig.run.timer_go_active());
  // The tag counts the ticks and ends at kTimerGoTicks.
  EXPECT_EQ(rig.run.timer_go_tag(), QuoteRun::kTimerGoTicks);
  ASSERT_TRUE(rig.start_done());
  EXPECT_EQ(rig.host.log, QStringList({"disable", "start_login", "tab 1 Alfa", "enable"}));
}

TEST(TimerGo, StartsAtTheFirstTickWhenNoScriptWorks) {
  Rig rig({{1, "Alfa", true}});
  rig.table.ile_aa = 1;
  rig.table.aa[1].id = 1;
  rig.table.aa[1].working = true;
  rig.table.aa[2].working = true;  // beyond ile_aa: not looked at
  rig.run.btn_goClick();
  // The first tick still sees slot 1 working, so the timer keeps waiting.
  rig.run.Timer_goTimer();
  EXPECT_TRUE(rig.run.timer_go_active());
  rig.table.aa[1].working = false;
  // Once no slot up to ile_aa is working, the next tick starts the run.
  rig.run.Timer_goTimer();
  EXPECT_FALSE(rig.run.timer_go_active());
  ASSERT_TRUE(rig.start_done());
  EXPECT_EQ(rig.host.log, QStringList({"disable", "start_login", "tab 1 Alfa", "enable"}));
}

TEST(TimerGo, StartStopsTheRunningSlotTimers) {
  // The row is unselected and the start date is null, so the start is refused. The slot's running
  // timer is stopped all the same.
  Rig rig({{1, "Alfa", false}});
  rig.table.ile_aa = 1;
  rig.table.aa[1].id = 1;
  rig.table.aa[1].t = std::make_shared<SlotTimer>(1);
  rig.table.aa[1].t->set_enabled(true);
  rig.tt.set_null(0, u"data_od");
  rig.run.start_quote_run();
  EXPECT_FALSE(rig.table.aa[1].t->enabled());
  EXPECT_TRUE(rig.stop_work);
}

TEST(TimerGo, ClosingTheWindowStopsAStartThatWaitsForItsTimer) {
  Rig rig({{1, "Alfa", true}});
  rig.run.btn_goClick();
  ASSERT_TRUE(rig.run.timer_go_active());
  // stop() ends the waiting timer before it has ticked even once.
  rig.run.stop();
  EXPECT_FALSE(rig.run.timer_go_active());
  // Well past the timer's 100 ms: the start never runs, no box is shown.
  test_support::wait_until([] { return false; }, 3 * QuoteRun::kTimerGoInterval);
  EXPECT_EQ(rig.host.log, QStringList({"disable"}));
}
