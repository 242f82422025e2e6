#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/http_client.h"

namespace platform {

// Carries a worker's news back to the interface thread. Made there and
// connected there before the worker starts; the worker only emits, which Qt
// allows from any thread, and a receiver that is gone meanwhile simply gets
// nothing.
class HttpWorkerRelay : public QObject {
  Q_OBJECT
 signals:
  void finished();
  void progress(int value);
};

// The HTTP calls the agent did not ask for (the update check and its
// download, a re-sent report, the scanner's polls) run here, one thread each,
// so that the window never waits for a silent server. A call is abandoned,
// never waited for: its owner raises its cancel flag (see cancel_on_destroy)
// and the exchange ends at its next look at the flag; the result of a call
// whose receiver is gone is dropped.
class HttpWorker {
 public:
  // Tells the interface thread how far a call has come (a download's bar).
  using Report = std::function<void(int)>;

  // Runs `work(cancel, report)` on a thread of its own and then
  // `done(result)` on `receiver`'s thread, queued, unless `receiver` is gone
  // by then; each `report(value)` reaches `on_progress` the same way. `work`
  // must own everything it uses (the client included): it may outlive the
  // receiver.
  template <typename Result>
  static void start(QObject* receiver, CancelFlag cancel, std::function<Result(const CancelFlag&, const Report&)> work,
                    std::function<void(Result)> done, std::function<void(int)> on_progress = {}) {
    auto result = std::make_shared<std::optional<Result>>();
    auto* relay = new HttpWorkerRelay;
    QObject::connect(
        relay, &HttpWorkerRelay::finished, receiver,
        [result, done = std::move(done)] {
          if (*result) done(std::move(**result));
        },
        Qt::QueuedConnection);
    if (on_progress) QObject::connect(relay, &HttpWorkerRelay::progress, receiver, on_progress, Qt::QueuedConnection);
    std::thread([relay, result, cancel = std::move(cancel), work = std::move(work)] {
      const Report report = [relay](int value) { emit relay->progress(value); };
      *result = work(cancel, report);
      emit relay->finished();
      relay->deleteLater();
    }).detach();
  }
};

// A cancel flag that is raised when `owner` goes: every call started with it
// is abandoned together with the object that would have used its result.
CancelFlag cancel_on_destroy(QObject* owner);

}  // namespace platform
