// The page-action script runner without a browser page: any script text of
// the catalogue, run to its end or for a bounded number of steps, pauses
// and timer ticks included.
#include <QCoreApplication>

#include "fuzz_input.h"
#include "portal/slots/run_slot.h"
#include "portal/script/script_runner.h"
#include "portal/slots/slot_timer.h"
#include "portal/script/fake_runner_host.h"

namespace {
constexpr int kId = 7;
constexpr int kMaxSteps = 64;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The slot timers are Qt timers; they need the application object.
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool browser = data[0] & 1;
  const QStringList parts = fuzz::parts_of(fuzz::text_of(data + 1, size - 1), 2);

  test_support::FakeRunnerHost host;
  if (browser) host.browsers.insert(kId);
  aa_rec& slot = host.add_slot(1, kId, parts[0], QStringLiteral("Warta"));
  slot.params = parts[1];
  ScriptRunner runner(host, host);
  for (int step = 0; step < kMaxSteps && slot.working; ++step) {
    if (host.run_next_pause()) continue;
    // What the slot timer's tick does: the handler stops it, then steps.
    if (slot.t) slot.t->set_enabled(false);
    runner.make_step(kId);
  }
  return 0;
}
