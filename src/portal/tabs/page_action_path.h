#pragma once
#include <QObject>
#include <QPoint>
#include <QElapsedTimer>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "portal/script/key_plan.h"

namespace portal {

// What the page itself says about its input, read through the program's own
// script in the page (never the portal's): whether Chromium gives the page
// the focus, which document the counter belongs to, how many keys and
// clicks (trusted key-up and pointer-up events) it has received so far, and
// whether a probe of the path has reached it.
struct PageInputState {
  bool known = false;  // false when the page has no counter (no document yet, an error page)
  bool focused = false;
  QString document;
  qint64 received = 0;
  bool takes_input = false;
};

// One browser tab as the ordered path sees it. Every call that takes `done`
// calls it once, later, from the event loop (or never, when the page is gone:
// the path has bounds for that).
class PageChannel {
 public:
  virtual ~PageChannel() = default;
  // The view can take keys and clicks (its render widget exists).
  virtual bool ready_for_input() const = 0;
  // Runs `code` in the page's main frame; `done` once it has run.
  virtual void run_code(const QString& code, std::function<void()> done) = 0;
  virtual void read_input_state(std::function<void(const PageInputState&)> done) = 0;
  // Gives the view and the page the focus as Chromium sees it, keeping the
  // page's focused element; `done` once the page has been told.
  virtual void give_focus(std::function<void()> done) = 0;
  virtual void send_key(const KeyStroke& stroke) = 0;
  virtual void send_click(QPoint at) = 0;
  // Sends the page an input event that only the program's own script in the
  // page sees; its arrival shows that the page takes input.
  virtual void send_probe() = 0;
};

// The one ordered path of one tab for page code and synthesised input.
//
// Page code and key events reach Chromium by different routes and Chromium
// does not keep their order, so order is kept here, by construction:
// - page code goes out at once, one piece after the other (Chromium keeps
//   the order among them);
// - keys and clicks go out only once every piece of page code before them
//   has run and the document takes input, and keys only when the page has
//   the focus as Chromium sees it. A new document drops every input event
//   until it has drawn its first content (or waited long enough for it),
//   without a trace: a probe, repeated until the page has it, shows when
//   that time is over;
// - page code after keys or clicks goes out only once the page has received
//   them (its counter has grown by as many), or the page has moved on to
//   another document;
// - a pause starts when everything before it has gone out, and lets its
//   continuation run when it ends.
// Every wait on the page is bounded, so a page that never answers slows the
// script down but never stops it.
class PageActionPath : public QObject {
  Q_OBJECT
 public:
  struct Bounds {
    int code_ms = 5000;     // for page code to report that it has run
    int probe_ms = 5000;    // for a document to take its first probe
    int receipt_ms = 2000;  // for the page to receive the keys sent
    int answer_ms = 2000;   // for one reading of the page's input state
    int poll_ms = 15;       // between two readings while input or probes are on their way
    int focus_attempts = 3;
  };

  explicit PageActionPath(std::unique_ptr<PageChannel> channel, QObject* parent = nullptr);
  // What is still queued goes nowhere; the continuations of pauses still run
  // (from the event loop), so a script waiting on one goes on.
  ~PageActionPath() override;

  void run_code(const QString& code);
  void send_key(const KeyStroke& stroke);
  void send_click(QPoint at);
  // Calls `then` `ms` milliseconds after everything queued before has gone
  // out. False (and `then` is not kept) once the path is closed.
  bool pause(int ms, std::function<void()> then);
  // The tab is going: nothing more goes out; pauses still end as above.
  void close();
  bool closed() const { return closed_; }
  // Nothing queued and nothing on its way.
  bool idle() const;
  // Nothing queued, no page code on its way and no pause or receipt awaited
  // (keys sent last may still count as open input); and for how long nothing
  // has been given to the path. `activity` grows with every item given.
  bool quiet() const;
  qint64 quiet_for_ms() const { return last_given_.isValid() ? last_given_.elapsed() : -1; }
  quint64 activity() const { return activity_; }

  Bounds bounds;
  // Calls `fn` `ms` milliseconds later from the event loop (tests substitute it).
  std::function<void(int ms, std::function<void()> fn)> after;

 private:
  struct Item {
    enum class Kind { Code, Key, Click, Pause };
    Kind kind = Kind::Code;
    QString code;
    KeyStroke stroke;
    QPoint at;
    int ms = 0;
    std::function<void()> then;
  };
  enum class Waiting { Nothing, Opening, Receipt, Pause };

  void enqueue(Item item);
  void process();
  void process_once();
  void send_code(const QString& code);
  void open_input(bool with_keys);
  void opened(const PageInputState& state, bool with_keys, int attempt);
  // Whether input must wait for the page to take a probe; the first call for
  // a document starts the bound on that wait.
  bool awaits_probe(const PageInputState& state);
  void await_receipt();
  void poll_receipt(quint64 epoch);
  void close_input();
  bool keys_before_next_code() const;
  void read_state(std::function<void(const PageInputState&)> done);
  void release_pauses();
  // Wraps a continuation so that it runs only while the path and its current
  // epoch are alive.
  std::function<void()> guarded(std::function<void()> fn);

  std::unique_ptr<PageChannel> channel_;
  std::deque<Item> queue_;
  std::set<quint64> code_on_its_way_;
  quint64 next_code_ = 0;
  Waiting waiting_ = Waiting::Nothing;
  std::function<void()> running_pause_;  // the continuation of the pause now running
  bool input_open_ = false;              // keys or clicks went out since the last page code
  PageInputState base_;                  // the page's state when they began
  qint64 sent_ = 0;                      // how many have gone out since then
  bool receipt_expired_ = false;
  QString probed_;    // the document the probes go to
  QString unprobed_;  // the document that took no probe within the bound
  bool closed_ = false;
  bool processing_ = false;
  bool process_again_ = false;
  quint64 epoch_ = 0;  // grows on close: late answers of the page are dropped
  quint64 activity_ = 0;
  QElapsedTimer last_given_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace portal
