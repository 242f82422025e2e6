// The quote run as the main window builds it, over the one tab fake: the start
// fills the slots from the catalogue, the scripts get the quote's values
// through the run's variables, the page bridge reaches the slots, the matcher
// and the window, and a script's end puts its premium into the insurer table.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <set>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/store_set.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "portal/run/quote_run_assembly.h"
#include "portal/run/refresh.h"
#include "portal/script/page_commands.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"
#include "support/event_loop_wait.h"
#include "support/fake_insurer_tabs.h"
#include "support/fake_run_window.h"
#include "support/quote_record_fixture.h"
#include "support/temp_folder.h"

using namespace portal;

namespace {

// Records what the run asked of the matcher.
class FakeMatcher : public VehicleMatcher {
 public:
  explicit FakeMatcher(QStringList& log) : log_(log) {}
  void set_auto_command(int n) override { log_ << QStringLiteral("command %1").arg(n); }
  void set_auto(int n) override { log_ << QStringLiteral("list %1").arg(n); }
  void clear_set_auto_wait() override { log_ << QStringLiteral("none"); }

 private:
  QStringList& log_;
};

struct Insurer {
  QString nazwa;
  QString script;
};

// A program folder with a catalogue of ticked insurers, its stores, the
// quote, the insurer table and the run over fake tabs.
struct AssemblyRig {
  explicit AssemblyRig(const std::vector<Insurer>& insurers) {
    std::vector<CatalogueEntry> entries;
    platform::IniFile ini(wait_ini_path(folder.path()));
    for (const Insurer& insurer : insurers) {
      CatalogueEntry e;
      e.nazwa = insurer.nazwa;
      e.adres = QStringLiteral("http://127.0.0.1:9/") + insurer.nazwa.toLower() + QStringLiteral("/index.html");
      e.Sek = insurer.script;
      entries.push_back(e);
      ini.write_bool(insurer.nazwa, QString::fromLatin1(kTickKey), true);
      ini.write_int(QString::fromLatin1(kWaitSection), insurer.nazwa, 0);
    }
    QString error;
    EXPECT_TRUE(write_catalogue(entries, folder.file("serwery.db"), &error)) << error.toStdString();
    EXPECT_TRUE(ini.save());
    stores = std::make_unique<store::StoreSet>(folder.path(), store::StoreKeys{"q-key", "o-key", "l-key", {}});
    EXPECT_TRUE(stores->open_catalogue());
    EXPECT_TRUE(zaladuj_tu(ttu, stores->Database.get(), platform::IniFile(wait_ini_path(folder.path())), {}, {}));

    const QDate today(2031, 7, 15);
    tt = test_support::fresh_quote_record(today);
    const std::pair<const char*, const char*> texts[] = {{"nazwisko", "Nowak"}, {"kod", "00-001"},
                                                         {"marka", "Skoda"},    {"model", "Fabia"},
                                                         {"vin", "TMBJJ7NE0G0123456"}};
    for (const auto& [name, value] : texts) tt.set_value(0, QString::fromLatin1(name), QString::fromUtf8(value));
    tt.set_value(0, u"rok_prod", qint64(2015));
    tt.set_value(0, u"data_od", to_serial(today));
    window.day = to_serial(today);

    run = std::make_unique<QuoteRunAssembly>(tabs, cookies, *stores, tt, ttu, window,
                                             [this](const VehicleMatcherContext&) {
                                               return std::make_unique<FakeMatcher>(matcher_log);
                                             });
    tabs.slot_of = [this](int id) { return run->slot_table().aa_by_id(id); };
    tabs.bridge_message = [this](int id, const QString& tag, const QString& value) {
      run->on_bridge_message(id, tag, value);
    };
    QObject::connect(run.get(), &QuoteRunAssembly::script_ended, run.get(),
                     [this](int slot, bool written) { ended.emplace_back(slot, written); });
    QObject::connect(run.get(), &QuoteRunAssembly::premium_written, run.get(),
                     [this](int slot) { rows_written.push_back(slot); });
  }

  int id_of(const QString& nazwa) const {
    for (int r = 0; r < ttu.row_count(); ++r)
      if (ttu.text(r, u"nazwa") == nazwa) return static_cast<int>(ttu.integer(r, u"id"));
    return 0;
  }
  double premium_of(const QString& nazwa) const {
    for (int r = 0; r < ttu.row_count(); ++r)
      if (ttu.text(r, u"nazwa") == nazwa) return ttu.number(r, u"oc");
    return -1;
  }
  // Presses start and waits until the new tabs are open.
  bool start() {
    run->btn_goClick();
    return test_support::wait_until([this] { return !run->start().starting() && window.start_enabled; });
  }
  // The tab being closed is gone, as the tab host reports it.
  void finish_close() {
    const int id = tabs.closing;
    tabs.browsers.erase(id);
    tabs.closing = 0;
    run->on_tab_closed(id);
  }
  QStringList code_for(int id) const {
    QStringList code;
    for (const auto& [tab, text] : tabs.page_code)
      if (tab == id) code << text;
    return code;
  }

  test_support::TempFolder folder;
  std::unique_ptr<store::StoreSet> stores;
  MemTable ttu;
  MemTable tt;
  test_support::FakeInsurerTabs tabs;
  test_support::FakeBrowserCookies cookies;
  test_support::FakeRunWindow window;
  QStringList matcher_log;
  std::vector<std::pair<int, bool>> ended;
  std::vector<int> rows_written;
  std::unique_ptr<QuoteRunAssembly> run;
};

}  // namespace

TEST(QuoteRunAssembly, ScriptsReadTheQuoteAndTheirPremiumsReachTheInsurerTable) {
  AssemblyRig rig({{"Alfa", "idtext[%vin,vin]\r\nskladka_oc[#oc]"}, {"Beta", "idtext[%nazwisko,nazwisko]"}});
  // The portal answers every premium reading at once.
  static const QRegularExpression premium_tag(QStringLiteral("msg_\\d+_oc_\\d+"));
  const int alfa = rig.id_of("Alfa");
  rig.tabs.on_code = [&](const QString& code) {
    const auto m = premium_tag.match(code);
    if (m.hasMatch()) rig.tabs.page_sends(alfa, m.captured(0), QString::fromUtf8("1 234,50 zł"));
  };
  ASSERT_TRUE(rig.start());
  EXPECT_TRUE(rig.window.boxes.isEmpty()) << rig.window.boxes.join('\n').toStdString();
  EXPECT_EQ(rig.cookies.deleted, 0);  // no tab of an earlier run
  const SlotTable& table = rig.run->slot_table();
  ASSERT_EQ(table.ile_aa, 2);
  EXPECT_EQ(table.aa[1].ozn, "Alfa");
  EXPECT_EQ(rig.run->portal_address(alfa), "http://127.0.0.1:9/alfa/index.html");
  EXPECT_TRUE(rig.run->portal_address(99999).isEmpty());

  // The first good load starts each script on its slot timer.
  rig.run->on_load_finished(alfa, 200);
  rig.run->on_load_finished(rig.id_of("Beta"), 200);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.ended.size() == 2; }));
  EXPECT_TRUE(rig.code_for(alfa).join('\n').contains("TMBJJ7NE0G0123456"))
      << rig.code_for(alfa).join('\n').toStdString();
  EXPECT_TRUE(rig.code_for(rig.id_of("Beta")).join('\n').contains("Nowak"));
  // Alfa's premium is written into its row; Beta read none and keeps 0.
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 1234.5);
  EXPECT_DOUBLE_EQ(rig.premium_of("Beta"), 0);
  EXPECT_EQ(platform::IniFile(wait_ini_path(rig.folder.path())).read_string("OC", "s", ""),
            QString::fromUtf8("1 234,50 zł"));

  // A second start deletes the cookies before it closes each previous tab.
  rig.run->btn_goClick();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.tabs.closing != 0; }));
  EXPECT_EQ(rig.cookies.deleted, 1);
  rig.finish_close();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.tabs.closing != 0; }));
  EXPECT_EQ(rig.cookies.deleted, 2);
  rig.finish_close();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.window.start_enabled; }));
  EXPECT_EQ(rig.tabs.browsers.size(), 2u);
}

TEST(QuoteRunAssembly, BridgeMessagesReachTheMatcherAndTheWindow) {
  AssemblyRig rig({Insurer{"Alfa", "set_auto\r\nskladka_oc[#oc]"}});
  ASSERT_TRUE(rig.start());
  const int alfa = rig.id_of("Alfa");
  rig.run->on_load_finished(alfa, 200);
  ASSERT_TRUE(test_support::wait_until([&] { return !rig.matcher_log.isEmpty(); }));
  EXPECT_EQ(rig.matcher_log, QStringList{"command 1"});

  // A list for the slot lets the matcher go on; "none" clears its wait.
  EXPECT_TRUE(rig.tabs.page_sends(alfa, "msg_1_mar_3", "Audi|1|Skoda|2"));
  EXPECT_TRUE(rig.tabs.page_sends(alfa, "msg_1_mdl_4", "none"));
  EXPECT_EQ(rig.matcher_log, (QStringList{"command 1", "list 1", "none"}));
  // A developer probe goes to the window's hidden field.
  EXPECT_TRUE(rig.tabs.page_sends(alfa, "msg_1_test_0", "sonda"));
  EXPECT_EQ(rig.window.test_text, "sonda");
  // A page may not write into another slot.
  EXPECT_FALSE(rig.tabs.page_sends(alfa, "msg_2_mar_3", "Audi|1"));
}

TEST(QuoteRunAssembly, RefreshAndStopGoThroughTheWindow) {
  AssemblyRig rig({Insurer{"Alfa", "skladka_oc[#oc]"}});
  ASSERT_TRUE(rig.start());
  rig.run->btn_refrClick();
  EXPECT_EQ(rig.window.cursor, std::vector<bool>{true});
  ASSERT_TRUE(test_support::wait_until([&] { return rig.window.cursor.size() == 2; }));
  EXPECT_EQ(rig.window.cursor, (std::vector<bool>{true, false}));

  // Closing the window stops the slot timers and a start that is waiting.
  rig.run->on_load_finished(rig.id_of("Alfa"), 200);
  rig.run->btn_goClick();
  rig.run->stop_all();
  EXPECT_TRUE(rig.run->stop_work());
  EXPECT_FALSE(rig.run->start().timer_go_active());
  const aa_rec& slot = rig.run->slot_table().aa[1];
  ASSERT_TRUE(slot.t);
  EXPECT_FALSE(slot.t->enabled());
}

// The browsers kept ready before the start follow the ticked insurers of the
// catalogue, never more than the run's 29 slots.
TEST(QuoteRunAssembly, PreparesABrowserPerTickedInsurerUpTo29) {
  std::vector<Insurer> insurers;
  for (int k = 1; k <= 31; ++k) insurers.push_back({QStringLiteral("TU%1").arg(k), QString()});
  AssemblyRig rig(insurers);
  rig.run->prepare_browsers();
  EXPECT_EQ(rig.tabs.prepared, 29);

  for (int r = 0; r < 28; ++r) toggle_tak(rig.ttu, r, nullptr);
  rig.run->prepare_browsers();
  EXPECT_EQ(rig.tabs.prepared, 3);
  for (int r = 0; r < rig.ttu.row_count(); ++r)
    if (rig.ttu.boolean(r, u"tak")) toggle_tak(rig.ttu, r, nullptr);
  rig.run->prepare_browsers();
  EXPECT_EQ(rig.tabs.prepared, 0);
}

// ---------------------------------------------------------------- answers after the pause

namespace {

// A portal whose premium readings answer some variants at once and keep the
// others back until the test lets them go: as a busy machine answers.
struct SlowPortal {
  AssemblyRig& rig;
  int id;
  std::map<QString, QString> values;  // by kind: "oc", "2oc", "3oc", "woc", ...
  std::set<QString> held;             // kinds not answered until released
  std::vector<std::pair<QString, QString>> kept;  // tag and value, held back

  SlowPortal(AssemblyRig& r, int insurer) : rig(r), id(insurer) {
    rig.tabs.on_code = [this](const QString& code) {
      static const QRegularExpression tag(QStringLiteral("msg_\\d+_(w?[23]?oc)_\\d+"));
      const auto m = tag.match(code);
      if (!m.hasMatch() || !values.count(m.captured(1))) return;
      if (held.count(m.captured(1)))
        kept.emplace_back(m.captured(0), values[m.captured(1)]);
      else
        rig.tabs.page_sends(id, m.captured(0), values[m.captured(1)]);
    };
  }
  // The answers kept back reach the program now.
  void release() {
    auto answers = std::move(kept);
    kept.clear();
    for (const auto& [tag, value] : answers) rig.tabs.page_sends(id, tag, value);
  }
};

const QString kThreeVariants = QStringLiteral("skladka_oc[#oc1]\r\nskladka2_oc[#oc2]\r\nskladka3_oc[#oc3]\r\nwait[50]");

struct LateCase {
  const char* name;
  std::set<QString> late;  // variants the page answers only after the script's pause
  QString script = kThreeVariants;
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class PremiumAfterThePause : public ::testing::TestWithParam<LateCase> {};

}  // namespace

// The script's end waits for its premium readings: the row is written once,
// with every variant, only after the answers that came after the last pause.
TEST_P(PremiumAfterThePause, TheEndWaitsForEveryVariant) {
  AssemblyRig rig({Insurer{"Alfa", GetParam().script}});
  const int alfa = rig.id_of("Alfa");
  SlowPortal page(rig, alfa);
  page.values = {{"oc", QString::fromUtf8("970,00 zł")}, {"2oc", QString::fromUtf8("1 115,00 zł")},
                 {"3oc", QString::fromUtf8("915,00 zł")}};
  page.held = GetParam().late;
  ASSERT_TRUE(rig.start());
  rig.run->on_load_finished(alfa, 200);

  // The pause has run out and the end waits for the page.
  const aa_rec& slot = rig.run->slot_table().aa[1];
  ASSERT_TRUE(test_support::wait_until([&] { return slot.end_held; }, 10000));
  EXPECT_TRUE(rig.ended.empty());
  EXPECT_TRUE(rig.rows_written.empty());
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 0);

  page.release();
  ASSERT_TRUE(test_support::wait_until([&] { return !rig.ended.empty(); }, 10000));
  EXPECT_EQ(rig.ended, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_EQ(rig.rows_written, std::vector<int>{1});
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 915);
  ASSERT_FALSE(rig.tabs.in_progress.empty());
  EXPECT_FALSE(rig.tabs.in_progress.back().second);
  // Each reading went out once: waiting for the end ran no line again.
  EXPECT_EQ(rig.code_for(alfa).size(), 3);
  // The first premium goes to "wait.ini" with the row.
  EXPECT_EQ(platform::IniFile(wait_ini_path(rig.folder.path())).read_string("OC", "s", ""),
            QString::fromUtf8("970,00 zł"));
}

INSTANTIATE_TEST_SUITE_P(Answers, PremiumAfterThePause,
                         ::testing::Values(LateCase{"FirstVariantLate", {"oc"}},
                                           LateCase{"LaterVariantsLate", {"2oc", "3oc"}},
                                           LateCase{"EveryVariantLate", {"oc", "2oc", "3oc"}},
                                           LateCase{"ScriptEndsWithTheReadings", {"oc"},
                                                    "skladka_oc[#oc1]\r\nskladka2_oc[#oc2]\r\nskladka3_oc[#oc3]"}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// No answer within the bound: the end goes on with what came; what comes
// later reaches the row when it comes, starts nothing, and never reaches the
// row of a run started since.
TEST(QuoteRunAssembly, AnswersAfterTheBoundReachTheRowOfTheSameRunOnly) {
  AssemblyRig rig({Insurer{"Alfa", kThreeVariants}});
  rig.run->set_premium_wait_ms(300);
  const int alfa = rig.id_of("Alfa");
  SlowPortal page(rig, alfa);
  page.values = {{"oc", QString::fromUtf8("970,00 zł")}, {"2oc", QString::fromUtf8("1 115,00 zł")},
                 {"3oc", QString::fromUtf8("915,00 zł")}};
  page.held = {"3oc"};
  ASSERT_TRUE(rig.start());
  rig.run->on_load_finished(alfa, 200);

  ASSERT_TRUE(test_support::wait_until([&] { return !rig.ended.empty(); }, 10000));
  EXPECT_EQ(rig.ended, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 970);
  EXPECT_FALSE(rig.run->slot_table().aa[1].working);

  // The third variant comes: written at once, nothing else happens.
  const auto code_before = rig.tabs.page_code.size();
  page.release();
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 915);
  EXPECT_EQ(rig.rows_written, (std::vector<int>{1, 1}));
  EXPECT_EQ(rig.ended.size(), 1u);
  EXPECT_EQ(rig.tabs.page_code.size(), code_before);

  // A new run is starting: an answer of the old page stays out of the rows,
  // which the new run clears, and the old tabs go.
  rig.run->btn_goClick();
  EXPECT_TRUE(rig.tabs.page_sends(alfa, page_commands::premium_tag(1, alfa), QString::fromUtf8("800,00 zł")));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 915);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.tabs.closing != 0; }));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 0);
  EXPECT_FALSE(rig.tabs.page_sends(alfa, page_commands::premium_tag(1, alfa), QString::fromUtf8("800,00 zł")));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 0);
  EXPECT_EQ(rig.rows_written.size(), 2u);
}

// The agent closes the tab while its script's end waits for a reading: the
// page that was asked is gone, so the end goes on at once with what came,
// long before its bound.
TEST(QuoteRunAssembly, AnEndWaitingForAClosedTabGoesOnAtOnce) {
  AssemblyRig rig({Insurer{"Alfa", kThreeVariants}});
  rig.run->set_premium_wait_ms(600000);
  const int alfa = rig.id_of("Alfa");
  SlowPortal page(rig, alfa);
  page.values = {{"oc", QString::fromUtf8("970,00 zł")}, {"2oc", QString::fromUtf8("1 115,00 zł")},
                 {"3oc", QString::fromUtf8("915,00 zł")}};
  page.held = {"3oc"};
  ASSERT_TRUE(rig.start());
  rig.run->on_load_finished(alfa, 200);
  const aa_rec& slot = rig.run->slot_table().aa[1];
  ASSERT_TRUE(test_support::wait_until([&] { return slot.end_held; }, 10000));
  ASSERT_TRUE(rig.ended.empty());

  ASSERT_TRUE(rig.tabs.close_tab_of(alfa));
  rig.finish_close();
  ASSERT_TRUE(test_support::wait_until([&] { return !rig.ended.empty(); }, 10000));
  EXPECT_EQ(rig.ended, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 970);
  EXPECT_FALSE(slot.working);
  EXPECT_FALSE(slot.end_held);
}

// Warta's second script starts only from an end without a premium: a first
// premium that comes after the script's pause is no reason for it.
TEST(QuoteRunAssembly, AWartaPremiumAfterThePauseStartsNoSecondScript) {
  AssemblyRig rig({Insurer{"Warta", "skladka_oc[#skladka]\r\nwait[50]"}});
  rig.run->set_premium_wait_ms(5000);
  const int warta = rig.id_of("Warta");
  SlowPortal page(rig, warta);
  page.values = {{"oc", QString::fromUtf8("1 000,00 zł")}};
  page.held = {"oc"};
  ASSERT_TRUE(rig.start());
  rig.run->on_load_finished(warta, 200);
  const aa_rec& slot = rig.run->slot_table().aa[1];
  ASSERT_TRUE(test_support::wait_until([&] { return slot.end_held; }, 10000));

  // Within the bound: the end writes it, and the second script never runs.
  page.release();
  ASSERT_TRUE(test_support::wait_until([&] { return !rig.ended.empty(); }, 10000));
  EXPECT_DOUBLE_EQ(rig.premium_of("Warta"), 1000);
  EXPECT_EQ(slot.ozn, "Warta");
  EXPECT_FALSE(slot.working);
  for (const QString& code : rig.code_for(warta)) EXPECT_FALSE(code.contains("OC-CHECKBOX"));
}

// The refresh's writing waits for its readings the same way.
TEST(QuoteRunAssembly, RefreshWritesOnceItsReadingsAreAnswered) {
  AssemblyRig rig({Insurer{"Alfa", "skladka_oc[#oc1]\r\nwait[20]"}});
  rig.run->set_premium_wait_ms(3000);
  const int alfa = rig.id_of("Alfa");
  SlowPortal page(rig, alfa);
  page.values = {{"oc", QString::fromUtf8("900,00 zł")}, {"woc", QString::fromUtf8("850,00 zł")}};
  ASSERT_TRUE(rig.start());
  rig.run->on_load_finished(alfa, 200);
  ASSERT_TRUE(test_support::wait_until([&] { return !rig.ended.empty(); }, 10000));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 900);

  // Its answer comes after the second: the writing waits, the hourglass stays.
  page.held = {"woc"};
  rig.run->btn_refrClick();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.run->refresh().holding(); }, 10000));
  EXPECT_EQ(rig.window.cursor, std::vector<bool>{true});
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 900);
  page.release();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.window.cursor.size() == 2; }, 10000));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 850);

  // No answer within the bound: the writing goes on; the answer is written when it comes.
  rig.run->set_premium_wait_ms(300);
  page.values["woc"] = QString::fromUtf8("800,00 zł");
  rig.run->btn_refrClick();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.window.cursor.size() == 4; }, 10000));
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 850);
  page.release();
  EXPECT_DOUBLE_EQ(rig.premium_of("Alfa"), 800);
}
