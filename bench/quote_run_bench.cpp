// A whole quote run, measured: N insurer tabs (copies of the demo portals,
// taken in turn) sign in, fill the calculator and read their premiums back
// through the page bridge, headless. The run is the program's own: a program
// folder with a catalogue of the N insurers, all ticked, and the quote run the
// main window builds, started by its start button. Per N it prints the wall
// time from the start to the last premium, the pauses the scripts themselves
// ask for (their `wait` lines), the ratio of the two, the CPU time of this
// process and of the browser processes, and the peak memory of both together.
//
//   velmaro_quote_run_bench [--n 1,5,10,29] [--catalogue DIR --portals DIR] [--verbose]
//
// Without --catalogue the run uses five built-in demo portals (one, two and
// three premium variants, one answering only after a delay). With it, every
// insurer folder of DIR (definicja.ini, script.txt) is driven against the
// portals served from --portals. Scripts that pick the vehicle (`set_auto`)
// run the program's matchers (on the demo catalogue: select chains of four,
// two, five, six and seven lists, one mixed with fixed fields, a pause and
// version radios, searchable drop-downs, typed names with lists by id, radio
// lists, drop-downs of items and a scrolled vehicle table). --verbose lists
// every slot's premium texts, its vehicle description and when its script
// ended.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

#include "app/browser_runtime.h"
#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/store_set.h"
#include "matching/program_matching.h"
#include "platform/decimal_digits.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "portal/run/quote_run_assembly.h"
#include "portal/run/run_slot.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/tabs/quote_run_tabs.h"
#include "support/browser_environment.h"
#include "support/event_loop_wait.h"
#include "support/fake_run_window.h"
#include "support/fixture_http_server.h"
#include "support/quote_record_fixture.h"
#include "support/temp_folder.h"

namespace {

// ---------------------------------------------------------------- portals

struct DemoInsurer {
  QString nazwa;
  QString address;  // below the portal server's origin
  QString script;
  QString params;       // runner lines: date format, capacity and door ranges
  QString slownik_poj;  // the portal's values of the vehicle kinds
};

// A login page, then a calculator whose premiums appear `delay_ms` after
// "Oblicz" with `variants` premium elements.
std::string builtin_login() {
  return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Logowanie</title></head><body>
<form action="kalkulator.html" method="get"><input id="login" name="l"><input id="haslo" type="password">
<button id="zaloguj" type="submit">Zaloguj</button></form></body></html>)HTML";
}

std::string builtin_calculator(int variants, int delay_ms) {
  std::string spans;
  const char* ids[] = {"oc", "oc2", "oc3"};
  for (int i = 0; i < variants; ++i) {
    spans += std::string("'<span id=\"") + ids[i] + "\">' + amount(" + std::to_string(i) + ") + '</span>' + ";
  }
  return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Kalkulator OC</title></head><body>
<input id="nr_rej"><input id="rok"><select id="paliwo"><option>benzyna</option><option>diesel</option></select>
<button id="oblicz">Oblicz</button><div id="wynik"></div>
<script>
function amount(i) {
  var year = parseInt(document.getElementById('rok').value, 10) || 2000;
  return '1 ' + (100 + (year % 50) * 3 - i * 45) + ',00 zł';
}
document.getElementById('oblicz').addEventListener('click', function () {
  setTimeout(function () {
    document.getElementById('wynik').innerHTML = )HTML" +
         spans + R"HTML('';
  }, )HTML" + std::to_string(delay_ms) +
         R"HTML();
});
</script></body></html>)HTML";
}

QString builtin_script(int variants) {
  QString s = QStringLiteral(
      "objwait[#login]\r\n"
      "idtext[%login,login]\r\n"
      "idtext[%password,haslo]\r\n"
      "click[#zaloguj]\r\n"
      "pagewait[kalkulator]\r\n"
      "objwait[#nr_rej]\r\n"
      "idtext[%nr_rej,nr_rej]\r\n"
      "idtext[%rok_prod,rok]\r\n"
      "select[diesel,#paliwo]\r\n"
      "wait[200]\r\n"
      "click[#oblicz]\r\n"
      "innerwait[#oc]\r\n"
      "skladka_oc[#oc]\r\n");
  if (variants >= 2) s += QStringLiteral("skladka2_oc[#oc2]\r\n");
  if (variants >= 3) s += QStringLiteral("skladka3_oc[#oc3]\r\n");
  s += QStringLiteral("wait[300]");
  return s;
}

std::vector<DemoInsurer> builtin_portals(test_support::FixtureHttpServer& server) {
  struct Shape {
    const char* name;
    int variants;
    int delay_ms;
  };
  const Shape shapes[] = {{"alfa", 1, 100}, {"beta", 2, 150}, {"gamma", 3, 100}, {"delta", 1, 2000}, {"epsilon", 2, 300}};
  std::vector<DemoInsurer> insurers;
  for (const Shape& shape : shapes) {
    const std::string base = std::string("/") + shape.name + "/";
    server.route_html(base + "index.html", builtin_login());
    server.route_html(base + "kalkulator.html", builtin_calculator(shape.variants, shape.delay_ms));
    insurers.push_back({QString::fromLatin1(shape.name), QString::fromStdString(base + "index.html"),
                        builtin_script(shape.variants), QString(), QString()});
  }
  return insurers;
}

std::vector<DemoInsurer> catalogue_portals(const QString& catalogue, const QString& portals,
                                           test_support::FixtureHttpServer& server) {
  server.serve_folder(QDir(portals).absolutePath());
  QString error;
  const auto entries = portal::read_catalogue(catalogue, QString::fromStdString(server.origin()), &error);
  std::vector<DemoInsurer> insurers;
  if (!entries) {
    std::fprintf(stderr, "quote run bench: %s\n", qPrintable(error));
    return insurers;
  }
  for (const portal::CatalogueEntry& e : *entries)
    insurers.push_back({e.nazwa, e.adres, e.Sek, e.Params, e.Slownik_poj});
  return insurers;
}

// The quote the agent typed, complete for every demo insurer's checks: a car
// that the demo portals' own vehicle catalogue lists.
void fill_demo_quote(MemTable& tt) {
  const std::pair<const char*, const char*> texts[] = {
      {"nazwisko", "Kowalski"}, {"imie", "Jan"},        {"kod", "00-950"},  {"miasto", "Warszawa"},
      {"pesel", "85010112345"}, {"nr_rej", "WX 12345"}, {"marka", "Skoda"}, {"model", "Octavia"},
      {"vin", "TMBJJ7NE0G0123456"}, {"paliwo", "benzyna"}};
  for (const auto& [name, value] : texts) tt.set_value(0, QString::fromLatin1(name), QString::fromUtf8(value));
  tt.set_value(0, u"rodzaj_poj", qint64(1));
  tt.set_value(0, u"rok_prod", qint64(2016));
  tt.set_value(0, u"pojemnosc", qint64(1598));
  tt.set_value(0, u"mockw", 77.0);
  tt.set_value(0, u"drzwi", qint64(5));
  tt.set_value(0, u"przebieg2", qint64(120000));
  tt.set_value(0, u"data_od", to_serial(QDate::currentDate().addDays(1)));
  tt.set_value(0, u"data1_rej", to_serial(QDate(2016, 4, 12)));
}

// A program folder whose catalogue holds `n` insurers (the portals taken in
// turn, each copy under its portal's name, so the same matcher and premium
// rules apply) all ticked, at speed factor 0: the scripts' pauses as written.
bool prepare_program_folder(const QString& dir, int n, const std::vector<DemoInsurer>& portals,
                            const QString& origin) {
  std::vector<portal::CatalogueEntry> entries;
  platform::IniFile ini(portal::wait_ini_path(dir));
  for (int k = 0; k < n; ++k) {
    const DemoInsurer& p = portals[static_cast<size_t>(k) % portals.size()];
    portal::CatalogueEntry e;
    e.nazwa = p.nazwa;
    e.adres = p.address.startsWith(QLatin1String("http")) ? p.address : origin + p.address;
    e.Sek = p.script;
    e.Params = p.params;
    e.Slownik_poj = p.slownik_poj;
    entries.push_back(e);
    ini.write_bool(p.nazwa, QString::fromLatin1(portal::kTickKey), true);
    ini.write_int(QString::fromLatin1(portal::kWaitSection), p.nazwa, 0);
  }
  QString error;
  if (!portal::write_catalogue(entries, dir + QStringLiteral("/serwery.db"), &error)) {
    std::fprintf(stderr, "quote run bench: %s\n", qPrintable(error));
    return false;
  }
  return ini.save();
}

// The pauses a script asks for itself: its `wait` lines (factor 0).
qint64 script_pauses_ms(const QString& script) {
  static const QRegularExpression wait_line(QStringLiteral("^wait\\[\\s*(\\d+)"));
  qint64 total = 0;
  for (const QString& line : script.split(QStringLiteral("\r\n"))) {
    const auto m = wait_line.match(line.trimmed());
    if (m.hasMatch()) total += m.captured(1).toLongLong();
  }
  return total;
}

// ---------------------------------------------------------------- processes

struct ProcessSample {
  qint64 rss_kb = 0;
  double cpu_s = 0;  // utime + stime
};

std::map<int, int> parent_of_every_process() {
  std::map<int, int> parents;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    const std::optional<int> pid = platform::strict_int(entry);
    if (!pid) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(*pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() > 1) parents[*pid] = fields[1].toInt();
  }
  return parents;
}

std::set<int> this_process_tree() {
  const std::map<int, int> parents = parent_of_every_process();
  std::set<int> tree = {static_cast<int>(getpid())};
  bool grew = true;
  while (grew) {
    grew = false;
    for (const auto& [pid, parent] : parents) {
      if (tree.count(parent) && !tree.count(pid)) {
        tree.insert(pid);
        grew = true;
      }
    }
  }
  return tree;
}

ProcessSample sample(int pid) {
  ProcessSample s;
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) s.rss_kb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
  }
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields after the name start at "state" (3rd); utime is 14th, stime 15th.
    if (fields.size() > 12) s.cpu_s = (fields[11].toDouble() + fields[12].toDouble()) / sysconf(_SC_CLK_TCK);
  }
  return s;
}

// Peak memory of the tree and the CPU of the browser processes seen.
class TreeMonitor {
 public:
  TreeMonitor() {
    connect_timer();
    poll();
  }
  void poll() {
    qint64 rss = 0;
    for (int pid : this_process_tree()) {
      const ProcessSample s = sample(pid);
      rss += s.rss_kb;
      if (pid != getpid()) child_cpu_[pid] = s.cpu_s;
    }
    peak_kb_ = std::max(peak_kb_, rss);
  }
  qint64 peak_kb() const { return peak_kb_; }
  double child_cpu_s() const {
    double total = 0;
    for (const auto& [pid, cpu] : child_cpu_) total += cpu;
    return total;
  }

 private:
  void connect_timer() {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }
  QTimer timer_;
  qint64 peak_kb_ = 0;
  std::map<int, double> child_cpu_;
};

double own_cpu_s() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ---------------------------------------------------------------- one run

struct RunFigures {
  int tabs = 0;
  int premiums = 0;
  qint64 wall_ms = 0;
  qint64 floor_ms = 0;
  double own_cpu_s = 0;
  double browser_cpu_s = 0;
  qint64 peak_kb = 0;
};

RunFigures run_quote(int n, const std::vector<DemoInsurer>& portals, const QString& origin, bool verbose) {
  RunFigures figures;
  figures.tabs = n;
  // Chromium writes into a profile's folders for a while after it is gone:
  // the folders go when the process ends.
  static std::vector<std::unique_ptr<test_support::TempFolder>> folders;
  folders.push_back(std::make_unique<test_support::TempFolder>());
  const QString dir = folders.back()->path();
  if (!prepare_program_folder(dir, n, portals, origin)) return figures;

  // The program's own pieces: stores, insurer table, quote, browser and tabs,
  // and the quote run the main window builds on them.
  store::StoreSet stores(dir, {"bench-quote-key", "bench-options-key", "bench-logins-key", {}});
  if (!stores.open_catalogue()) {
    std::fprintf(stderr, "quote run bench: the catalogue does not open\n");
    return figures;
  }
  MemTable ttu;
  portal::zaladuj_tu(ttu, stores.Database.get(), platform::IniFile(portal::wait_ini_path(dir)), {}, {});
  MemTable tt = test_support::fresh_quote_record(QDate::currentDate());
  fill_demo_quote(tt);
  auto runtime = std::make_unique<BrowserRuntime>(dir);
  auto tabs = std::make_unique<portal::BrowserTabHost>(runtime->profile(), new QWidget);
  tabs->resize(1024, 768);
  tabs->show();
  test_support::FakeRunWindow window;
  window.day = to_serial(QDate::currentDate());
  auto run = std::make_unique<portal::QuoteRunAssembly>(*tabs, *runtime, stores, tt, ttu, window,
                                                        &matching::ProgramMatching::make);
  portal::connect_quote_run(*tabs, *run);

  int written = 0;
  std::set<int> ended;  // slots whose script reached its end
  std::map<int, qint64> ended_at_ms;
  QElapsedTimer clock;
  QObject::connect(run.get(), &portal::QuoteRunAssembly::script_ended, run.get(), [&](int slot, bool premium) {
    ended.insert(slot);
    ended_at_ms[slot] = clock.elapsed();
    if (premium) ++written;
  });
  for (const DemoInsurer& p : portals)
    figures.floor_ms = std::max(figures.floor_ms, script_pauses_ms(p.script));

  // The browsers the main window prepares once it is shown, before the agent
  // presses the start button.
  run->prepare_browsers();
  test_support::wait_until([&] { return tabs->ready_browsers() >= std::min(n, 29); }, 60000);
  // Let the runtime settle before the clock starts.
  test_support::wait_until([] { return false; }, 300);
  TreeMonitor monitor;
  const double cpu_before = own_cpu_s();

  clock.start();
  qint64 last_premium_ms = 0;
  int seen = 0;
  run->btn_goClick();
  const auto all_done = [&] {
    if (written > seen) {
      seen = written;
      last_premium_ms = clock.elapsed();
    }
    return static_cast<int>(ended.size()) >= n;
  };
  const bool finished = test_support::wait_until(all_done, 120000);
  monitor.poll();
  figures.wall_ms = last_premium_ms;
  figures.premiums = written;
  figures.own_cpu_s = own_cpu_s() - cpu_before;
  figures.browser_cpu_s = monitor.child_cpu_s();
  figures.peak_kb = monitor.peak_kb();
  if (!finished) std::fprintf(stderr, "quote run bench: N=%d did not finish within 120 s\n", n);
  if (!window.boxes.isEmpty())
    std::fprintf(stderr, "quote run bench: the run said: %s\n", qPrintable(window.boxes.join(QStringLiteral(" | "))));
  const SlotTable& table = run->slot_table();
  for (int slot = 1; slot <= table.ile_aa; ++slot) {
    const aa_rec& s = table.aa[slot];
    if (s.kwota_oc.isEmpty() || !ended.count(slot))
      std::fprintf(stderr, "quote run bench: slot %d (%s) gave no premium; script left: %s\n", slot,
                   qPrintable(s.ozn), qPrintable(QString(s.s.left(60)).replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
  }
  for (int slot = 1; verbose && slot <= table.ile_aa; ++slot) {
    const aa_rec& s = table.aa[slot];
    std::printf("  slot %2d %-10s ended %6lld ms  premiums [%s] [%s] [%s]  vehicle [%s]\n", slot, qPrintable(s.ozn),
                static_cast<long long>(ended_at_ms[slot]), qPrintable(s.kwota_oc), qPrintable(s.kwota2_oc),
                qPrintable(s.kwota3_oc), qPrintable(s.pojazd));
  }
  run.reset();
  tabs.reset();
  runtime.reset();
  test_support::wait_until([] { return false; }, 500);
  return figures;
}

std::vector<int> parse_counts(const QString& text) {
  std::vector<int> counts;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    const std::optional<int> n = platform::strict_int(part.trimmed());
    if (n && *n >= 1 && *n <= kMaxSlots) counts.push_back(*n);
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  test_support::prepare_browser_environment();
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  std::vector<int> counts = {1, 5, 10, 29};
  QString catalogue, portals = QStringLiteral("demo/portals");
  bool verbose = false;
  for (int i = 1; i < args.size(); i += 2) {
    if (args[i] == QLatin1String("--verbose")) {
      verbose = true;
      --i;
      continue;
    }
    if (i + 1 >= args.size()) break;
    if (args[i] == QLatin1String("--n")) counts = parse_counts(args[i + 1]);
    else if (args[i] == QLatin1String("--catalogue")) catalogue = args[i + 1];
    else if (args[i] == QLatin1String("--portals")) portals = args[i + 1];
  }

  test_support::FixtureHttpServer server;
  const std::vector<DemoInsurer> insurers =
      catalogue.isEmpty() ? builtin_portals(server) : catalogue_portals(catalogue, portals, server);
  if (insurers.empty() || counts.empty()) {
    std::fprintf(stderr, "quote run bench: no insurers or no counts\n");
    return 2;
  }
  const QString origin = QString::fromStdString(server.origin());
  std::printf("%d demo insurers (%s)\n", static_cast<int>(insurers.size()),
              catalogue.isEmpty() ? "built-in" : qPrintable(catalogue));
  std::printf("%4s %9s %11s %12s %7s %10s %12s %10s\n", "N", "premiums", "wall ms", "pauses ms", "ratio",
              "cpu own s", "cpu browser s", "peak MiB");
  for (int n : counts) {
    const RunFigures f = run_quote(n, insurers, origin, verbose);
    std::printf("%4d %9d %11lld %12lld %7.2f %10.2f %12.2f %10.1f\n", f.tabs, f.premiums,
                static_cast<long long>(f.wall_ms), static_cast<long long>(f.floor_ms),
                f.floor_ms > 0 ? static_cast<double>(f.wall_ms) / f.floor_ms : 0.0, f.own_cpu_s, f.browser_cpu_s,
                f.peak_kb / 1024.0);
    std::fflush(stdout);
  }
  return 0;
}
