// The quote-run start against real browser tabs: two demo insurers ticked,
// the start button opens two tabs in the order of the insurer grid, and both
// load their portals from the demo portal server, through the run the main
// window builds.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/store_set.h"
#include "support/browser_test_rig.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "matching/program_matching.h"
#include "portal/run/quote_run_assembly.h"
#include "portal/tabs/quote_run_tabs.h"
#include "support/fake_run_window.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"
#include "support/event_loop_wait.h"
#include "support/demo_folder.h"

namespace {

// Resolves a subfolder of the demo folder, such as "portals" or "catalogue", from a UTF-8 name.
QString demo_dir(const char* sub) {
  return test_support::demo_folder(QString::fromUtf8(sub));
}

// A quote that passes every check of the demo insurers.
MemTable complete_quote() {
  MemTable tt;
  // Text columns come first, then integer columns, then date columns; "rodzaj_poj_txt" is declared
  // but left unset.
  std::vector<memtable::Column> columns;
  for (const char* name : {"nazwisko", "kod", "pesel", "rodzaj_poj_txt", "marka", "model", "nr_rej"})
    columns.push_back(memtable::text_column(QString::fromLatin1(name)));
  for (const char* name : {"rodzaj_poj", "rok_prod", "pojemnosc", "drzwi", "przebieg2"})
    columns.push_back({QString::fromLatin1(name), memtable::ColumnType::Integer, 0});
  for (const char* name : {"data_od", "data1_rej"})
    columns.push_back({QString::fromLatin1(name), memtable::ColumnType::DateTime, 0});
  tt.set_columns(columns);
  // The columns are set and the table opened before append_row adds row 0, which every set_value
  // below writes.
  tt.open();
  tt.append_row();
  for (const char* name : {"nazwisko", "kod", "pesel", "marka", "model", "nr_rej"})
    tt.set_value(0, QString::fromLatin1(name), QStringLiteral("X1"));
  tt.set_value(0, u"rodzaj_poj", 1);
  tt.set_value(0, u"rok_prod", 2015);
  tt.set_value(0, u"pojemnosc", 1398);
  tt.set_value(0, u"drzwi", 5);
  tt.set_value(0, u"przebieg2", 90000);
  // The start date is today, matching the window's day set before the run is built.
  tt.set_value(0, u"data_od", to_serial(QDate::currentDate()));
  tt.set_value(0, u"data1_rej", to_serial(QDate(2015, 5, 1)));
  return tt;
}

}  // namespace

TEST(QuoteRunBrowser, TwoSelectedInsurersOpenTwoTabsInGridOrder) {
  browser_tests::BrowserRig rig;
  // The rig's server serves the demo portals folder, so each tab loads its portal over HTTP.
  rig.server.serve_folder(QFileInfo(demo_dir("portals")).absoluteFilePath());
  const QString program_dir = rig.program_folder.path();

  // The demo catalogue, its addresses on the rig's server.
  QString error;
  // The demo catalogue is read with its addresses rebased on the server's origin; on failure the
  // result is empty and error says why.
  const auto entries =
      portal::read_catalogue(demo_dir("catalogue"), QString::fromStdString(rig.server.origin()), &error);
  ASSERT_TRUE(entries) << error.toStdString();
  // The catalogue is written into the program folder before open_catalogue, so the stores find it
  // there.
  ASSERT_TRUE(portal::write_catalogue(*entries, program_dir + "/serwery.db", &error)) << error.toStdString();
  store::StoreSet stores(program_dir, {"quote-key", "options-key", "logins-key", {}});
  ASSERT_TRUE(stores.open_catalogue());

  // Warta and Balcia ticked through "wait.ini"; the grid lists by name.
  {
    // The ticks are saved inside this block, and zaladuj_tu then reads them through a fresh
    // IniFile.
    platform::IniFile ini(portal::wait_ini_path(program_dir));
    ini.write_bool("Warta", "Tak", true);
    ini.write_bool("Balcia", "Tak", true);
    ASSERT_TRUE(ini.save());
  }
  MemTable ttu;
  // The insurer table is filled from the catalogue and the ticks, listed by name, so Balcia comes
  // before Warta.
  ASSERT_TRUE(portal::zaladuj_tu(ttu, stores.Database.get(), platform::IniFile(portal::wait_ini_path(program_dir)),
                                 {}, {}));
  MemTable tt = complete_quote();

  test_support::FakeRunWindow window;
  window.day = to_serial(QDate::currentDate());
  // The run is built over the real tab host and runtime, with the program's own matcher factory.
  portal::QuoteRunAssembly run(*rig.host, *rig.runtime, stores, tt, ttu, window, &matching::ProgramMatching::make);
  portal::connect_quote_run(*rig.host, run);
  const SlotTable& table = run.slot_table();
  QStringList& boxes = window.boxes;

  // Start disables the button at once and enables it again once the new tabs are open.
  run.btn_goClick();
  EXPECT_FALSE(window.start_enabled);
  // Three tabs are expected: tab 0 plus one per ticked insurer, so the insurer tabs sit at indexes
  // 1 and 2.
  ASSERT_TRUE(test_support::wait_until([&] { return rig.host->count() == 3 && window.start_enabled; }));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_EQ(rig.host->tab_bar()->tabText(1), "Balcia");
  EXPECT_EQ(rig.host->tab_bar()->tabText(2), "Warta");

  // Slots count from 1 in grid order, so aa[1] is Balcia and aa[2] is Warta.
  ASSERT_EQ(table.ile_aa, 2);
  EXPECT_EQ(table.aa[1].ozn, "Balcia");
  EXPECT_EQ(table.aa[2].ozn, "Warta");
  EXPECT_EQ(table.aa[2].format_daty, "dd.mm.yyyy");
  EXPECT_TRUE(table.aa[1].sek.startsWith("; Logowanie"));
  // Each insurer tab maps back to the id of its slot.
  EXPECT_EQ(rig.host->insurer_of_tab(1), table.aa[1].id);
  EXPECT_EQ(rig.host->insurer_of_tab(2), table.aa[2].id);

  const QUrl balcia = rig.server.url("/balcia/logowanie.html");
  const QUrl warta = rig.server.url("/warta/logowanie.html");
  ASSERT_TRUE(rig.wait_for_load(balcia));
  ASSERT_TRUE(rig.wait_for_load(warta));
  // Each recorded load is matched by its URL to the slot it belongs to, and every load must end
  // with status 200.
  for (const browser_tests::LoadEnd& l : rig.loads) {
    if (l.url == balcia) {
      EXPECT_EQ(l.id, table.aa[1].id);
    }
    if (l.url == warta) {
      EXPECT_EQ(l.id, table.aa[2].id);
    }
    EXPECT_EQ(l.http_status, 200) << l.url.toString().toStdString();
  }

  // A second start closes both tabs one after the other and opens them again.
  rig.loads.clear();
  run.btn_goClick();
  ASSERT_TRUE(test_support::wait_until([&] { return rig.loads.size() >= 2 && window.start_enabled; }));
  // After closing and reopening, the tab count and the order are the same as after the first
  // start.
  EXPECT_EQ(rig.host->count(), 3);
  EXPECT_EQ(rig.host->tab_bar()->tabText(1), "Balcia");
  EXPECT_EQ(rig.host->tab_bar()->tabText(2), "Warta");
}
