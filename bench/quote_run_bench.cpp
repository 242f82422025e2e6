// A whole quote run, measured: N insurer tabs (copies of the demo portals,
// taken in turn) sign in, fill the calculator and read their premiums back
// through the page bridge, headless. The run is the program's own: a program
// folder with a catalogue of the N insurers, all ticked, and the quote run the
// main window builds, started by its start button. Per N it prints:
//
//  - the wall time from the start to the last premium written into its row
//    (a premium counts when its row is written, not when its script ends:
//    on a busy machine a page can answer after the script's end);
//  - the floor: the time the program's own timing rules and the portals' own
//    delays impose on the slowest of the N scripts (see
//    quote_run_bench/floor_model.h for how it is computed), and wall / floor;
//  - the longest gap between two ticks of a 16 ms timer on the interface
//    thread, from the start until every tab's script has begun (its portal
//    loaded), and over the whole run: how long the window froze;
//  - the CPU time of the program's process (the benchmark's own portal server
//    and sampler threads left out) and of the browser processes;
//  - the peak of the summed proportional set sizes of all of them;
//  - the CPU of the program and of the browsers over 10 s after the run,
//    with every tab open and nothing moving, in % of one core;
//  - with --load W, the same run again while `stress-ng --cpu W` (normal
//    priority, bounded by its own time-out) keeps the machine busy: its
//    premiums, its wall time and how many rows (premium and vehicle) differ
//    from the quiet run's, beside the quiet run's figures.
//
//   velmaro_quote_run_bench [--n 1,5,10,29] [--catalogue DIR --portals DIR]
//                           [--load W] [--markdown] [--verbose] [--self-check]
//
// Without --catalogue the run uses five built-in demo portals (one, two and
// three premium variants, one answering only after a delay). With it, every
// insurer folder of DIR (definicja.ini, script.txt) is driven against the
// portals served from --portals; each portal's premium delay is the one its
// calculator page declares. --markdown prints the table ready to paste into
// the README. --verbose lists every slot's premium texts, its vehicle and
// when its script ended, and each insurer's floor with the reads of its
// matcher. --self-check only checks the floor model against its table.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "app/browser_runtime.h"
#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/store_set.h"
#include "platform/decimal_digits.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/run/quote_run_assembly.h"
#include "portal/script/script_runner.h"
#include "portal/slots/run_slot.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/tabs/quote_run_tabs.h"
#include "quote_run_bench/demo_insurers.h"
#include "quote_run_bench/floor_model.h"
#include "quote_run_bench/frame_gap_meter.h"
#include "quote_run_bench/process_sampler.h"
#include "quote_run_bench/recorded_matching.h"
#include "support/browser_environment.h"
#include "support/event_loop_wait.h"
#include "support/fake_run_window.h"
#include "support/fixture_http_server.h"
#include "support/quote_record_fixture.h"
#include "support/temp_folder.h"

using namespace quote_run_bench;

namespace {

struct Options {
  std::vector<int> counts = {1, 5, 10, 29};
  QString catalogue;
  QString portals = QStringLiteral("demo/portals");
  bool verbose = false;
  bool markdown = false;
  bool self_check = false;
  int load_workers = 0;  // 0: no run under load
};

// One insurer's floor in a run, with what it came from.
struct InsurerFloor {
  qint64 floor_ms = 0;
  int premium_delay_ms = 0;
  std::vector<HandOver> hand_overs;
};

struct RunFigures {
  int tabs = 0;
  int premiums = 0;
  qint64 wall_ms = 0;
  qint64 floor_ms = 0;
  QString floor_set_by;  // the insurer whose script is the slowest
  qint64 gap_until_open_ms = 0;
  qint64 gap_whole_run_ms = 0;
  qint64 tabs_open_at_ms = -1;
  ProcessSampler::Figures process;
  ProcessSampler::Figures idle;  // 10 s after the run, tabs open
  std::map<QString, InsurerFloor> floors;  // by insurer name
  // Each insurer's row as the run left it: "premium | vehicle".
  std::map<QString, QString> rows;
  // The same run under load (with --load), and how many of its rows differ
  // from the quiet run's.
  int loaded_premiums = -1;
  qint64 loaded_wall_ms = -1;
  int loaded_rows_unlike_quiet = -1;
};

constexpr int kIdleSampleMs = 10000;

// `stress-ng --cpu W` for the length of one run, ended by its own time-out
// at the latest; only this process is ever stopped here.
class MachineLoad {
 public:
  explicit MachineLoad(int workers) {
    if (workers <= 0) return;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral("stress-ng"),
                   {QStringLiteral("--cpu"), QString::number(workers), QStringLiteral("--timeout"), QStringLiteral("300s"),
                    QStringLiteral("--quiet")});
    if (!process_.waitForStarted(5000)) std::fprintf(stderr, "quote run bench: stress-ng does not start\n");
  }
  ~MachineLoad() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

 private:
  QProcess process_;
};

const DemoInsurer* insurer_named(const std::vector<DemoInsurer>& insurers, const QString& ozn) {
  for (const DemoInsurer& p : insurers)
    if (p.nazwa == ozn) return &p;
  // The second Warta script renames its slot.
  if (ozn.endsWith(u'1')) return insurer_named(insurers, ozn.chopped(1));
  return nullptr;
}

// Each slot's floor from its insurer's script, its speed factor, its portal's
// delay and what its matcher read in this run; the run's is the slowest.
void compute_floors(RunFigures& figures, const SlotTable& table, const MatcherReads& reads,
                    const std::vector<DemoInsurer>& insurers) {
  for (int n = 1; n <= table.ile_aa; ++n) {
    const aa_rec& slot = table.aa[n];
    const DemoInsurer* insurer = insurer_named(insurers, slot.ozn);
    if (!insurer) continue;
    FloorInputs in;
    in.timings = FloorTimings::program();
    in.speed_factor = slot.wait;
    in.premium_delay_ms = insurer->premium_delay_ms;
    in.hand_overs = reads.hand_overs(n);
    const qint64 floor = script_floor_ms(insurer->script, in);
    figures.floors[insurer->nazwa] = {floor, in.premium_delay_ms, in.hand_overs};
    if (floor > figures.floor_ms) {
      figures.floor_ms = floor;
      figures.floor_set_by = insurer->nazwa;
    }
  }
}

void report_slots(const SlotTable& table, const std::set<int>& ended, const std::set<int>& written,
                  const std::map<int, qint64>& ended_at_ms, bool verbose) {
  for (int slot = 1; slot <= table.ile_aa; ++slot) {
    const aa_rec& s = table.aa[slot];
    if (s.kwota_oc.isEmpty() || !ended.count(slot) || !written.count(slot))
      std::fprintf(stderr, "quote run bench: slot %d (%s) gave no premium; script left: %s\n", slot,
                   qPrintable(s.ozn), qPrintable(QString(s.s.left(60)).replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
  }
  for (int slot = 1; verbose && slot <= table.ile_aa; ++slot) {
    const aa_rec& s = table.aa[slot];
    const auto at = ended_at_ms.find(slot);
    std::printf("  slot %2d %-10s ended %6lld ms  premiums [%s] [%s] [%s]  vehicle [%s]\n", slot, qPrintable(s.ozn),
                static_cast<long long>(at == ended_at_ms.end() ? -1 : at->second), qPrintable(s.kwota_oc),
                qPrintable(s.kwota2_oc), qPrintable(s.kwota3_oc), qPrintable(s.pojazd));
  }
}

RunFigures run_quote(int n, const std::vector<DemoInsurer>& portals, const QString& origin,
                     const std::set<int>& server_threads, bool verbose) {
  RunFigures figures;
  figures.tabs = n;
  // Chromium writes into a profile's folders for a while after it is gone:
  // the folders go when the process ends.
  static std::vector<std::unique_ptr<test_support::TempFolder>> folders;
  folders.push_back(std::make_unique<test_support::TempFolder>());
  const QString dir = folders.back()->path();
  if (!prepare_program_folder(dir, n, portals, origin)) return figures;

  // The program's own pieces: stores, insurer table, quote, browser and tabs,
  // and the quote run the main window builds on them; its matching records
  // the lists it reads.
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
  MatcherReads reads;
  const portal::VehicleMatcherFactory make_matcher = [&reads](const portal::VehicleMatcherContext& context) {
    return std::unique_ptr<portal::VehicleMatcher>(std::make_unique<RecordedMatching>(context, reads));
  };
  auto run = std::make_unique<portal::QuoteRunAssembly>(*tabs, *runtime, stores, tt, ttu, window, make_matcher);
  portal::connect_quote_run(*tabs, *run);

  QElapsedTimer clock;
  std::set<int> written;  // slots whose premium went into their row
  qint64 last_premium_ms = 0;
  qint64 last_end_ms = 0;
  std::set<int> ended;  // slots whose script reached its end
  std::map<int, qint64> ended_at_ms;
  QObject::connect(run.get(), &portal::QuoteRunAssembly::script_ended, run.get(), [&](int slot, bool) {
    ended.insert(slot);
    ended_at_ms[slot] = clock.elapsed();
    last_end_ms = clock.elapsed();
  });
  QObject::connect(run.get(), &portal::QuoteRunAssembly::premium_written, run.get(), [&](int slot) {
    written.insert(slot);
    last_premium_ms = clock.elapsed();
  });
  const SlotTable& table = run->slot_table();
  // Every tab's script has begun: its portal's first page has loaded.
  FrameGapMeter frames([&table, n] {
    if (table.ile_aa < n) return false;
    for (int k = 1; k <= table.ile_aa; ++k)
      if (table.aa[k].first) return false;
    return true;
  });

  // The browsers the main window prepares once it is shown, before the agent
  // presses the start button.
  run->prepare_browsers();
  test_support::wait_until([&] { return tabs->ready_browsers() >= std::min(n, 29); }, 60000);
  // Let the runtime settle before the clock starts.
  test_support::wait_until([] { return false; }, 300);
  ProcessSampler sampler(server_threads);
  frames.start();
  clock.start();
  run->btn_goClick();
  // Every script has ended and every row is written; a row still empty gets
  // the time an answer after the script's end may take.
  const bool finished = test_support::wait_until(
      [&] {
        if (static_cast<int>(ended.size()) < n) return false;
        return static_cast<int>(written.size()) >= n ||
               clock.elapsed() - last_end_ms > ScriptRunner::kPremiumWaitMs + 2000;
      },
      180000);
  frames.stop();
  figures.process = sampler.finish();
  figures.wall_ms = last_premium_ms;
  figures.premiums = static_cast<int>(written.size());
  // After the run: every tab open, nothing moving.
  test_support::wait_until([] { return false; }, 2000);
  {
    ProcessSampler idle(server_threads);
    test_support::wait_until([] { return false; }, kIdleSampleMs);
    figures.idle = idle.finish();
  }
  figures.gap_until_open_ms = frames.longest_until_tabs_open_ms();
  figures.gap_whole_run_ms = frames.longest_ms();
  figures.tabs_open_at_ms = frames.tabs_open_at_ms();
  compute_floors(figures, table, reads, portals);

  for (int r = 0; r < ttu.row_count(); ++r)
    if (ttu.boolean(r, u"tak"))
      figures.rows[ttu.text(r, u"nazwa")] =
          QString::number(ttu.number(r, u"oc"), 'f', 2) + QStringLiteral(" | ") + ttu.text(r, u"pojazd");
  if (!finished) std::fprintf(stderr, "quote run bench: N=%d did not finish within 180 s\n", n);
  if (!window.boxes.isEmpty())
    std::fprintf(stderr, "quote run bench: the run said: %s\n", qPrintable(window.boxes.join(QStringLiteral(" | "))));
  report_slots(table, ended, written, ended_at_ms, verbose);
  run.reset();
  tabs.reset();
  runtime.reset();
  test_support::wait_until([] { return false; }, 500);
  return figures;
}

// ---------------------------------------------------------------- output

double ratio(const RunFigures& f) { return f.floor_ms > 0 ? static_cast<double>(f.wall_ms) / f.floor_ms : 0.0; }
double mib(qint64 kb) { return kb / 1024.0; }

double idle_percent(double cpu_s) { return cpu_s * 100.0 * 1000.0 / kIdleSampleMs; }

void print_header(bool markdown, bool loaded) {
  if (markdown) {
    std::printf(
        "| N | premiums | wall ms | floor ms | floor set by | wall / floor | frame gap to tabs open ms | frame gap "
        "whole run ms | CPU program s | CPU browser s | peak Pss MiB | idle CPU program %% | idle CPU browser %% |%s\n"
        "|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|%s\n",
        loaded ? " premiums under load | wall ms under load | rows unlike quiet |" : "", loaded ? "---:|---:|---:|" : "");
    return;
  }
  std::printf("%4s %8s %9s %9s %-12s %6s %9s %9s %8s %8s %9s %9s %9s", "N", "premiums", "wall ms", "floor ms",
              "floor by", "ratio", "gap open", "gap run", "cpu prog", "cpu brw", "Pss MiB", "idle prg%", "idle brw%");
  if (loaded) std::printf(" %9s %10s %7s", "prem load", "wall load", "unlike");
  std::printf("\n");
}

void print_row(const RunFigures& f, bool markdown, bool loaded) {
  if (markdown) {
    std::printf("| %d | %d | %lld | %lld | %s | %.2f | %lld | %lld | %.2f | %.2f | %.1f | %.1f | %.1f |", f.tabs,
                f.premiums, static_cast<long long>(f.wall_ms), static_cast<long long>(f.floor_ms),
                qPrintable(f.floor_set_by), ratio(f), static_cast<long long>(f.gap_until_open_ms),
                static_cast<long long>(f.gap_whole_run_ms), f.process.program_cpu_s, f.process.browser_cpu_s,
                mib(f.process.peak_pss_kb), idle_percent(f.idle.program_cpu_s), idle_percent(f.idle.browser_cpu_s));
    if (loaded)
      std::printf(" %d | %lld | %d |", f.loaded_premiums, static_cast<long long>(f.loaded_wall_ms),
                  f.loaded_rows_unlike_quiet);
  } else {
    std::printf("%4d %8d %9lld %9lld %-12s %6.2f %9lld %9lld %8.2f %8.2f %9.1f %9.1f %9.1f", f.tabs, f.premiums,
                static_cast<long long>(f.wall_ms), static_cast<long long>(f.floor_ms), qPrintable(f.floor_set_by),
                ratio(f), static_cast<long long>(f.gap_until_open_ms), static_cast<long long>(f.gap_whole_run_ms),
                f.process.program_cpu_s, f.process.browser_cpu_s, mib(f.process.peak_pss_kb),
                idle_percent(f.idle.program_cpu_s), idle_percent(f.idle.browser_cpu_s));
    if (loaded)
      std::printf(" %9d %10lld %7d", f.loaded_premiums, static_cast<long long>(f.loaded_wall_ms),
                  f.loaded_rows_unlike_quiet);
  }
  std::printf("\n");
  std::fflush(stdout);
}

QString joined(const std::vector<int>& values) {
  QStringList texts;
  for (int v : values) texts << QString::number(v);
  return texts.join(u'+');
}

// Each insurer's floor and what it came from, as the last run that had it saw it.
void print_floors(const std::vector<RunFigures>& runs) {
  std::map<QString, InsurerFloor> floors;
  for (const RunFigures& f : runs)
    for (const auto& [name, floor] : f.floors) floors[name] = floor;
  std::printf("\nfloor per insurer (premium delay; matcher reads before | after it let the script go on):\n");
  for (const auto& [name, floor] : floors) {
    QStringList hand_overs;
    for (const HandOver& h : floor.hand_overs)
      hand_overs << joined(h.reads_before_release_ms) + QStringLiteral(" | ") + joined(h.reads_after_release_ms);
    std::printf("  %-14s %6lld ms  premium %5d ms  reads %s\n", qPrintable(name), static_cast<long long>(floor.floor_ms),
                floor.premium_delay_ms, qPrintable(hand_overs.join(QStringLiteral("; "))));
  }
}

// ---------------------------------------------------------------- start

std::vector<int> parse_counts(const QString& text) {
  std::vector<int> counts;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    const std::optional<int> n = platform::strict_int(part.trimmed());
    if (n && *n >= 1 && *n <= kMaxSlots) counts.push_back(*n);
  }
  return counts;
}

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
    if (arg == QLatin1String("--verbose")) o.verbose = true;
    else if (arg == QLatin1String("--markdown")) o.markdown = true;
    else if (arg == QLatin1String("--self-check")) o.self_check = true;
    else if (arg == QLatin1String("--n")) o.counts = parse_counts(value), ++i;
    else if (arg == QLatin1String("--catalogue")) o.catalogue = value, ++i;
    else if (arg == QLatin1String("--portals")) o.portals = value, ++i;
    else if (arg == QLatin1String("--load")) o.load_workers = platform::strict_int(value).value_or(0), ++i;
  }
  return o;
}

// The threads the fixture server started: those that appeared while it
// started, once their number has settled.
std::set<int> threads_started_by(const std::set<int>& before) {
  std::set<int> now = own_thread_ids();
  for (int settled = 0; settled < 3;) {
    QThread::msleep(20);
    const std::set<int> next = own_thread_ids();
    settled = next == now ? settled + 1 : 0;
    now = next;
  }
  std::set<int> started;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(started, started.end()));
  return started;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  if (!floor_model_self_check()) {
    std::fprintf(stderr, "quote run bench: the floor model fails its own check\n");
    return 3;
  }
  if (options.self_check) {
    std::printf("floor model: all cases agree\n");
    return 0;
  }
  // Offscreen unless a platform is asked for (QT_QPA_PLATFORM=xcb on a
  // virtual display: the window composed as on a desktop).
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  test_support::prepare_browser_environment();
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
  // The portal server runs threads in this process; started before anything
  // else starts threads, they can be told apart and left out of the
  // program's CPU.
  const std::set<int> threads_before = own_thread_ids();
  test_support::FixtureHttpServer server;
  const std::set<int> server_threads = threads_started_by(threads_before);
  QApplication app(argc, argv);

  const std::vector<DemoInsurer> insurers = options.catalogue.isEmpty()
                                                ? builtin_portals(server)
                                                : catalogue_portals(options.catalogue, options.portals, server);
  if (insurers.empty() || options.counts.empty()) {
    std::fprintf(stderr, "quote run bench: no insurers or no counts\n");
    return 2;
  }
  const QString origin = QString::fromStdString(server.origin());
  std::fprintf(stderr, "%d demo insurers (%s); %d portal server threads left out of the program's CPU\n",
               static_cast<int>(insurers.size()),
               options.catalogue.isEmpty() ? "built-in" : qPrintable(options.catalogue),
               static_cast<int>(server_threads.size()));
  const bool loaded = options.load_workers > 0;
  print_header(options.markdown, loaded);
  std::vector<RunFigures> runs;
  for (int n : options.counts) {
    runs.push_back(run_quote(n, insurers, origin, server_threads, options.verbose));
    if (loaded) {
      MachineLoad load(options.load_workers);
      const RunFigures under_load = run_quote(n, insurers, origin, server_threads, options.verbose);
      runs.back().loaded_premiums = under_load.premiums;
      runs.back().loaded_wall_ms = under_load.wall_ms;
      int unlike = 0;
      for (const auto& [nazwa, row] : runs.back().rows) {
        const auto loaded_row = under_load.rows.find(nazwa);
        if (loaded_row != under_load.rows.end() && loaded_row->second == row) continue;
        ++unlike;
        std::fprintf(stderr, "quote run bench: under load %s has [%s], quiet [%s]\n", qPrintable(nazwa),
                     loaded_row == under_load.rows.end() ? "" : qPrintable(loaded_row->second), qPrintable(row));
      }
      runs.back().loaded_rows_unlike_quiet = unlike;
    }
    print_row(runs.back(), options.markdown, loaded);
  }
  if (options.verbose) print_floors(runs);
  return 0;
}
