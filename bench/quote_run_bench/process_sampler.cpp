/*
 * Measures a run's CPU and memory from /proc and the process's clocks. The constructor takes the
 * starting CPU figures, then starts a thread that samples every 100 ms. finish() sets stop_ under
 * the mutex, wakes and joins that thread, and only then reads what it wrote, less the starting
 * figures.
 */
#include "process_sampler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/decimal_digits.h"

namespace quote_run_bench {

namespace {

QByteArray read_all(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of a /proc stat file after the name: "state" first.
QList<QByteArray> stat_fields(const QString& path) {
  const QByteArray text = read_all(path);
  // The name in parentheses may hold spaces or parentheses, so the split starts after the last ')'
  // and its space: "12 (a b) S 1 ..." begins "S", "1".
  const int close = text.lastIndexOf(')');
  return close < 0 ? QList<QByteArray>() : text.mid(close + 2).split(' ');
}

// utime + stime of a stat file (the 14th and 15th fields).
double stat_cpu_s(const QString& path) {
  const QList<QByteArray> fields = stat_fields(path);
  // With "state" at index 0, utime and stime sit at 11 and 12; an unreadable or short file counts
  // as 0 seconds.
  if (fields.size() < 13) return 0;
  return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::set<int> numeric_entries(const QString& folder) {
  std::set<int> ids;
  for (const QString& entry : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (const std::optional<int> id = platform::strict_int(entry)) ids.insert(*id);
  return ids;
}

// Every process below this one (children, their children and so on).
std::set<int> processes_below_this_one() {
  std::map<int, int> parent_of;
  for (int pid : numeric_entries(QStringLiteral("/proc"))) {
    const QList<QByteArray> fields = stat_fields(QStringLiteral("/proc/%1/stat").arg(pid));
    if (fields.size() > 1) parent_of[pid] = fields[1].toInt();
  }
  std::set<int> tree = {static_cast<int>(getpid())};
  // Passes repeat until one adds nothing, so a descendant met before its parent in pid order is
  // still found on a later pass.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, parent] : parent_of) {
      if (tree.count(parent) && tree.insert(pid).second) grew = true;
    }
  }
  tree.erase(static_cast<int>(getpid()));
  return tree;
}

qint64 pss_kb(int pid) {
  for (const QByteArray& line : read_all(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)).split('\n'))
    if (line.startsWith("Pss:")) return line.mid(4).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

double process_cpu_s() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double this_thread_cpu_s() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace

std::set<int> own_thread_ids() { return numeric_entries(QStringLiteral("/proc/self/task")); }

ProcessSampler::ProcessSampler(std::set<int> not_the_programs_threads) : excluded_(std::move(not_the_programs_threads)) {
  for (int pid : processes_below_this_one())
    browser_cpu_start_s_[pid] = stat_cpu_s(QStringLiteral("/proc/%1/stat").arg(pid));
  excluded_cpu_start_s_ = excluded_cpu_s();
  process_cpu_start_s_ = process_cpu_s();
  thread_ = std::thread([this] { loop(); });
}

ProcessSampler::~ProcessSampler() { finish(); }

double ProcessSampler::excluded_cpu_s() const {
  double total = 0;
  for (int tid : excluded_) total += stat_cpu_s(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
  return total;
}

void ProcessSampler::loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    lock.unlock();
    sample();
    lock.lock();
    if (stop_) break;
    // Returns early once stop_ is set; the loop then samples once more before breaking, which
    // gives finish() its last sample.
    wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; });
  }
  // The thread CPU clock measures the calling thread, so it is read here, on the sampler thread,
  // before it ends.
  sampler_cpu_s_ = this_thread_cpu_s();
}

void ProcessSampler::sample() {
  qint64 pss = pss_kb(static_cast<int>(getpid()));
  for (int pid : processes_below_this_one()) {
    pss += pss_kb(pid);
    browser_cpu_now_s_[pid] = stat_cpu_s(QStringLiteral("/proc/%1/stat").arg(pid));
  }
  peak_pss_kb_ = std::max(peak_pss_kb_, pss);
}

ProcessSampler::Figures ProcessSampler::finish() {
  // Later calls, the destructor's among them, skip the stop and join and only recompute the
  // figures.
  if (!finished_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    finished_ = true;
  }
  Figures f;
  f.peak_pss_kb = peak_pss_kb_;
  for (const auto& [pid, cpu] : browser_cpu_now_s_) {
    const auto before = browser_cpu_start_s_.find(pid);
    // A process that appeared after construction has no start entry, so all of its CPU counts.
    f.browser_cpu_s += cpu - (before == browser_cpu_start_s_.end() ? 0 : before->second);
  }
  f.program_cpu_s = (process_cpu_s() - process_cpu_start_s_) - (excluded_cpu_s() - excluded_cpu_start_s_) -
                    sampler_cpu_s_;
  return f;
}

}  // namespace quote_run_bench
