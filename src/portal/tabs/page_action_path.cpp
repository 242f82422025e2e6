#include "portal/tabs/page_action_path.h"

#include <QCoreApplication>
#include <QTimer>

namespace portal {

PageActionPath::PageActionPath(std::unique_ptr<PageChannel> channel, QObject* parent)
    : QObject(parent), channel_(std::move(channel)) {
  // Precise: a script's pause must never end before the time it asked for.
  after = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(fn)); };
}

PageActionPath::~PageActionPath() {
  // Answers of the page that are still on their way find nothing to call.
  alive_.reset();
  release_pauses();
}

bool PageActionPath::idle() const {
  return queue_.empty() && code_on_its_way_.empty() && waiting_ == Waiting::Nothing && !input_open_;
}

std::function<void()> PageActionPath::guarded(std::function<void()> fn) {
  std::weak_ptr<int> alive = alive_;
  const quint64 epoch = epoch_;
  return [this, alive, epoch, fn = std::move(fn)]() {
    if (alive.expired() || epoch != epoch_) return;
    fn();
  };
}

void PageActionPath::run_code(const QString& code) {
  Item item;
  item.kind = Item::Kind::Code;
  item.code = code;
  enqueue(std::move(item));
}

void PageActionPath::send_key(const KeyStroke& stroke) {
  Item item;
  item.kind = Item::Kind::Key;
  item.stroke = stroke;
  enqueue(std::move(item));
}

void PageActionPath::send_click(QPoint at) {
  Item item;
  item.kind = Item::Kind::Click;
  item.at = at;
  enqueue(std::move(item));
}

bool PageActionPath::pause(int ms, std::function<void()> then) {
  if (closed_) return false;
  Item item;
  item.kind = Item::Kind::Pause;
  item.ms = ms;
  item.then = std::move(then);
  enqueue(std::move(item));
  return true;
}

bool PageActionPath::quiet() const {
  return queue_.empty() && code_on_its_way_.empty() && waiting_ == Waiting::Nothing;
}

void PageActionPath::enqueue(Item item) {
  if (closed_) return;
  ++activity_;
  last_given_.start();
  queue_.push_back(std::move(item));
  process();
}

void PageActionPath::close() {
  if (closed_) return;
  closed_ = true;
  ++epoch_;
  release_pauses();
}

// The continuations of the pauses still ahead run from the event loop: the
// path may be going away with its tab, the script waiting on them must not.
void PageActionPath::release_pauses() {
  std::vector<std::function<void()>> continuations;
  if (running_pause_) continuations.push_back(std::move(running_pause_));
  running_pause_ = nullptr;
  for (Item& item : queue_)
    if (item.kind == Item::Kind::Pause && item.then) continuations.push_back(std::move(item.then));
  queue_.clear();
  code_on_its_way_.clear();
  waiting_ = Waiting::Nothing;
  input_open_ = false;
  for (auto& then : continuations) QTimer::singleShot(0, QCoreApplication::instance(), std::move(then));
}

// Re-entrant calls (an answer that arrives at once, a pause's continuation
// that queues more) only ask the running loop to look again.
void PageActionPath::process() {
  if (processing_) {
    process_again_ = true;
    return;
  }
  processing_ = true;
  do {
    process_again_ = false;
    process_once();
  } while (process_again_);
  processing_ = false;
}

void PageActionPath::process_once() {
  while (!closed_ && waiting_ == Waiting::Nothing && !queue_.empty()) {
    Item& item = queue_.front();
    switch (item.kind) {
      case Item::Kind::Code:
        if (input_open_) {
          await_receipt();
          return;
        }
        {
          const QString code = std::move(item.code);
          queue_.pop_front();
          send_code(code);
        }
        break;

      case Item::Kind::Key:
      case Item::Kind::Click:
        if (!code_on_its_way_.empty()) return;  // the answer of the code before it calls us again
        if (!channel_->ready_for_input()) {
          queue_.pop_front();  // nothing on the page can take it yet
          break;
        }
        if (!input_open_) {
          open_input(keys_before_next_code());
          return;
        }
        if (item.kind == Item::Kind::Key) channel_->send_key(item.stroke);
        else channel_->send_click(item.at);
        ++sent_;
        queue_.pop_front();
        break;

      case Item::Kind::Pause: {
        waiting_ = Waiting::Pause;
        running_pause_ = std::move(item.then);
        const int ms = item.ms;
        queue_.pop_front();
        after(ms, guarded([this] {
          waiting_ = Waiting::Nothing;
          std::function<void()> then = std::move(running_pause_);
          running_pause_ = nullptr;
          if (then) then();
          process();
        }));
        return;
      }
    }
  }
}

void PageActionPath::send_code(const QString& code) {
  const quint64 id = ++next_code_;
  code_on_its_way_.insert(id);
  auto arrived = std::make_shared<bool>(false);
  auto finish = guarded([this, id, arrived] {
    if (*arrived) return;
    *arrived = true;
    code_on_its_way_.erase(id);
    process();
  });
  // A page that is being replaced may never answer: the bound lets the path go on.
  after(bounds.code_ms, finish);
  channel_->run_code(code, finish);
}

bool PageActionPath::keys_before_next_code() const {
  for (const Item& item : queue_) {
    if (item.kind == Item::Kind::Code) return false;
    if (item.kind == Item::Kind::Key) return true;
  }
  return false;
}

void PageActionPath::read_state(std::function<void(const PageInputState&)> done) {
  auto answered = std::make_shared<bool>(false);
  auto once = [answered, done](const PageInputState& state) {
    if (*answered) return;
    *answered = true;
    done(state);
  };
  std::weak_ptr<int> alive = alive_;
  const quint64 epoch = epoch_;
  auto guarded_once = [this, alive, epoch, once](const PageInputState& state) {
    if (alive.expired() || epoch != epoch_) return;
    once(state);
  };
  after(bounds.answer_ms, [guarded_once] { guarded_once(PageInputState{}); });
  channel_->read_input_state(guarded_once);
}

void PageActionPath::open_input(bool with_keys) {
  waiting_ = Waiting::Opening;
  read_state([this, with_keys](const PageInputState& state) { opened(state, with_keys, 0); });
}

void PageActionPath::opened(const PageInputState& state, bool with_keys, int attempt) {
  // Keys go to the page's focused element only while Chromium gives the page
  // the focus; a page without our counter cannot tell, so it gets the focus
  // once without asking.
  const bool needs_focus = with_keys && (state.known ? !state.focused : attempt == 0);
  if (needs_focus && attempt < bounds.focus_attempts) {
    auto told = std::make_shared<bool>(false);
    auto read_again = guarded([this, with_keys, attempt, told] {
      if (*told) return;
      *told = true;
      read_state([this, with_keys, attempt](const PageInputState& again) { opened(again, with_keys, attempt + 1); });
    });
    after(bounds.answer_ms, read_again);
    channel_->give_focus(read_again);
    return;
  }
  if (awaits_probe(state)) {
    channel_->send_probe();
    after(bounds.poll_ms, guarded([this, with_keys, attempt] {
      read_state([this, with_keys, attempt](const PageInputState& again) { opened(again, with_keys, attempt); });
    }));
    return;
  }
  base_ = state;
  sent_ = 0;
  input_open_ = true;
  waiting_ = Waiting::Nothing;
  process();
}

bool PageActionPath::awaits_probe(const PageInputState& state) {
  // A page without our counter cannot tell; a document that took no probe
  // within the bound gets its input anyway, and is not probed again.
  if (!state.known || state.takes_input || state.document == unprobed_) return false;
  if (probed_ != state.document) {
    probed_ = state.document;
    const QString document = state.document;
    after(bounds.probe_ms, guarded([this, document] {
      if (probed_ == document) unprobed_ = document;
    }));
  }
  return true;
}

void PageActionPath::await_receipt() {
  if (sent_ == 0 || !base_.known) {
    // Nothing went out, or the page keeps no count: nothing to wait for.
    close_input();
    return;
  }
  waiting_ = Waiting::Receipt;
  receipt_expired_ = false;
  const quint64 epoch = epoch_;
  after(bounds.receipt_ms, guarded([this] { receipt_expired_ = true; }));
  poll_receipt(epoch);
}

void PageActionPath::poll_receipt(quint64 epoch) {
  read_state([this, epoch](const PageInputState& state) {
    if (epoch != epoch_ || waiting_ != Waiting::Receipt) return;
    const bool received = !state.known || state.document != base_.document || state.received >= base_.received + sent_;
    if (received || receipt_expired_) {
      close_input();
      return;
    }
    after(bounds.poll_ms, guarded([this, epoch] { poll_receipt(epoch); }));
  });
}

void PageActionPath::close_input() {
  input_open_ = false;
  sent_ = 0;
  waiting_ = Waiting::Nothing;
  process();
}

}  // namespace portal
