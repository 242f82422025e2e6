// What an invoice reply costs the program before the list can show it: the
// reply's JSON read into a table (parse_json_table) and that table loaded
// into the list's memory table (load_invoice_table), for the shapes a server
// can send within the reply's byte bound that make a reader work hardest,
// and for an ordinary large list beside them. Per shape it prints what came
// of the reply (rows x columns, or why it was refused), the time of each of
// the two steps and the peak resident memory they took above what the
// process held with the reply already in memory, also as a multiple of the
// reply's size.
//
//   velmaro_json_table_bench [--timeout S] [--only NAME] [--markdown]
//
// Each shape runs in a process of its own, so that one shape's memory is
// never another's; a shape still working after --timeout seconds (120 by
// default) is stopped and shown as such. The peak is the kernel's high-water
// mark of the resident set (VmHWM), reset right before the parse.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/memtable/memtable.h"
#include "services/invoice_table.h"
#include "services/json_table.h"

namespace {

constexpr qsizetype kReplyBytes = 32 * 1024 * 1024;  // the longest invoice reply the client takes

// One object of `keys` distinct members: `[{"k0":0,"k1":0,...}]`.
QByteArray many_keys(qint64 keys) {
  QByteArray json;
  json.reserve(keys * 12 + 8);
  json += "[{";
  for (qint64 k = 0; k < keys; ++k) json += (k ? ",\"k" : "\"k") + QByteArray::number(k) + "\":0";
  json += "}]";
  json.squeeze();
  return json;
}

// As many members as fit in `bytes`.
QByteArray many_keys_within(qsizetype bytes) {
  QByteArray json;
  json.reserve(bytes);
  json += "[{";
  for (qint64 k = 0;; ++k) {
    const QByteArray member = (k ? ",\"k" : "\"k") + QByteArray::number(k) + "\":0";
    if (json.size() + member.size() + 2 > bytes) break;
    json += member;
  }
  json += "}]";
  return json;
}

// `head`, then ",0" as often as fits in `bytes` with `tail`.
QByteArray zeros_between(const QByteArray& head, const QByteArray& tail, qsizetype bytes) {
  QByteArray json;
  json.reserve(bytes);
  json += head;
  const qsizetype zeros = (bytes - head.size() - tail.size()) / 2;
  for (qsizetype i = 0; i < zeros; ++i) json += ",0";
  json += tail;
  return json;
}

QByteArray deep_nesting(qsizetype bytes) { return QByteArray(bytes / 2, '[') + QByteArray(bytes / 2, ']'); }

// A list shaped like the agency's invoices, `rows` of them.
QByteArray ordinary_invoices(int rows) {
  QByteArray json = "[";
  for (int r = 0; r < rows; ++r) {
    const QByteArray n = QByteArray::number(r + 1);
    json += (r ? "," : "") + QByteArray(R"({"id":)") + n + R"(,"numer":"FV/)" + n +
            R"(/2024","data_sprze":"2024-03-01","data_platnosci":"2024-03-15","brutto":1234.5,"zapl":"TAK",)" +
            R"("dok":"{\\rtf1\\ansi\\ansicpg1250 Faktura nr FV/)" + n +
            R"(/2024 \\par Razem do zap\\'b3aty 1234,50 z\\'b3}"})";
  }
  return json + "]";
}

// One text cell as long as the reply may be.
QByteArray one_long_text(qsizetype bytes) {
  const QByteArray head = R"([{"dok":")", tail = R"("}])";
  return head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail;
}

struct Shape {
  const char* name;
  std::function<QByteArray()> reply;
};

std::vector<Shape> shapes() {
  return {
      {"many-keys-100k", [] { return many_keys(100000); }},
      {"many-keys-32MiB", [] { return many_keys_within(kReplyBytes); }},
      {"non-expanded-32MiB", [] { return zeros_between(R"({"fieldCount":1,"values":["numer")", "]}", kReplyBytes); }},
      {"cell-array-32MiB", [] { return zeros_between(R"([{"numer":[0)", "]}]", kReplyBytes); }},
      {"deep-nesting-32MiB", [] { return deep_nesting(kReplyBytes); }},
      {"deep-in-a-cell-32MiB", [] { return R"([{"dok":)" + deep_nesting(kReplyBytes - 12) + "}]"; }},
      {"one-text-cell-32MiB", [] { return one_long_text(kReplyBytes); }},
      {"ordinary-10k-invoices", [] { return ordinary_invoices(10000); }},
  };
}

// What one shape's process reports back.
struct Figures {
  qint64 reply_bytes = 0;
  int outcome = 0;  // 0 table, 1 not a table, 2 too large, 3 too deep
  qint64 rows = 0, columns = 0;
  double parse_ms = 0, load_ms = 0;
  qint64 peak_parse_kib = 0, peak_total_kib = 0;
};

qint64 status_kib(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').front().toLongLong();
  }
  return -1;
}

// The high-water mark starts again from what is resident now.
void reset_peak() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(fd, "5", 1);
  ::close(fd);
}

Figures measure(const Shape& shape) {
  Figures f;
  const QByteArray reply = shape.reply();
  f.reply_bytes = reply.size();
  const qint64 before = status_kib("VmRSS:");
  reset_peak();
  QElapsedTimer timer;
  timer.start();
  services::JsonTableRefusal why = services::JsonTableRefusal::NotATable;
  std::optional<store::QueryResult> table = services::parse_json_table(reply, &why);
  f.parse_ms = timer.nsecsElapsed() / 1e6;
  f.peak_parse_kib = status_kib("VmHWM:") - before;
  if (table) {
    f.rows = table->rows.size();
    f.columns = table->columns.size();
    MemTable tt;
    timer.restart();
    services::load_invoice_table(*table, tt);
    f.load_ms = timer.nsecsElapsed() / 1e6;
  } else {
    f.outcome = 1 + static_cast<int>(why);
  }
  f.peak_total_kib = status_kib("VmHWM:") - before;
  return f;
}

const char* outcome_text(int outcome) {
  static const char* const texts[] = {"table", "refused: not a table", "refused: too large", "refused: too deep"};
  return outcome >= 0 && outcome < 4 ? texts[outcome] : "?";
}

// Runs `shape` in a child process; false when it did not finish in time.
bool run_apart(const Shape& shape, int timeout_s, Figures* out, double* waited_s) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Figures f = measure(shape);
    [[maybe_unused]] const ssize_t written = write(fds[1], &f, sizeof f);
    _exit(0);
  }
  close(fds[1]);
  QElapsedTimer timer;
  timer.start();
  pollfd pfd{fds[0], POLLIN, 0};
  const int ready = poll(&pfd, 1, timeout_s * 1000);
  *waited_s = timer.elapsed() / 1000.0;
  bool done = false;
  if (ready == 1) done = read(fds[0], out, sizeof *out) == static_cast<ssize_t>(sizeof *out);
  if (!done) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(fds[0]);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_s = 120;
  bool markdown = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--timeout" && i + 1 < argc)
      timeout_s = std::atoi(argv[++i]);
    else if (arg == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (arg == "--markdown")
      markdown = true;
    else {
      std::fprintf(stderr, "usage: %s [--timeout S] [--only NAME] [--markdown]\n", argv[0]);
      return 2;
    }
  }
  if (markdown) {
    std::printf(
        "| shape | reply MiB | outcome | parse ms | load ms | peak MiB parse | peak MiB parse+load | peak / reply |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---:|\n");
  }
  for (const Shape& shape : shapes()) {
    if (!only.empty() && only != shape.name) continue;
    Figures f;
    double waited_s = 0;
    if (!run_apart(shape, timeout_s, &f, &waited_s)) {
      if (markdown)
        std::printf("| %s | | not done after %.0f s | | | | | |\n", shape.name, waited_s);
      else
        std::printf("%-22s not done after %.0f s\n", shape.name, waited_s);
      std::fflush(stdout);
      continue;
    }
    const std::string outcome = f.outcome == 0
                                    ? std::string("table ") + std::to_string(f.rows) + " x " + std::to_string(f.columns)
                                    : outcome_text(f.outcome);
    const double mib = 1024.0 * 1024.0;
    const double peak_mib = f.peak_total_kib / 1024.0;
    if (markdown) {
      std::printf("| %s | %.2f | %s | %.1f | %.1f | %.1f | %.1f | %.2f |\n", shape.name, f.reply_bytes / mib,
                  outcome.c_str(), f.parse_ms, f.load_ms, f.peak_parse_kib / 1024.0, peak_mib,
                  peak_mib / (f.reply_bytes / mib));
    } else {
      std::printf("%-22s %7.2f MiB  %-24s parse %9.1f ms  load %9.1f ms  peak %7.1f / %7.1f MiB (%.2f x reply)\n",
                  shape.name, f.reply_bytes / mib, outcome.c_str(), f.parse_ms, f.load_ms, f.peak_parse_kib / 1024.0,
                  peak_mib, peak_mib / (f.reply_bytes / mib));
    }
    std::fflush(stdout);
  }
  return 0;
}
