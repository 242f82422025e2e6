#pragma once
// A portal without a browser for the matcher tests: chained select lists
// answered from a catalogue tree. List requests are answered after the
// matcher call has returned, as a page would, through the real bridge
// (list reader and slot storage) and so back into `set_auto`.
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "portal/run/bridge_messages.h"
#include "portal/run/run_slot.h"
#include "portal/script/slot_timer.h"

namespace matching_tests {

struct Node {
  QString text;
  QString value;
  std::vector<Node> children;
};

class FakePortal : public matching::PagePort {
 public:
  // `levels[k]` is the selector of the list at depth k (makes at depth 0).
  FakePortal(int insurer_id, QStringList levels, Node root)
      : insurer_id_(insurer_id), levels_(std::move(levels)), root_(std::move(root)), chosen_(levels_.size(), nullptr) {}

  bool browser_open = true;

  bool has_browser(int id) const override { return browser_open && id == insurer_id_; }

  void request_list(int id, const matching::ListRequest& request) override {
    requests.push_back(request);
    ++requests_per_kind[request.kind];
    pending_.push_back({id, request});
  }
  void set_value(int, const QString& selector, const QString& value) override {
    sets << selector + "=" + value;
    const int k = levels_.indexOf(selector);
    if (k < 0) return;
    const Node* parent = k == 0 ? &root_ : chosen_[k - 1];
    const Node* picked = nullptr;
    if (parent != nullptr) {
      for (const Node& child : parent->children) {
        if (child.value == value) {
          picked = &child;
          break;
        }
      }
    }
    chosen_[k] = picked;
    for (qsizetype later = k + 1; later < levels_.size(); ++later) chosen_[later] = nullptr;
  }
  void set_value_id(int, const QString& element_id, const QString& value) override {
    sets << "id:" + element_id + "=" + value;
  }
  void set_option(int, const QString& selector, const QString& value) override {
    sets << "option:" + selector + "=" + value;
  }
  void click(int, const QString& selector) override { sets << "click:" + selector; }
  void search_pick(int, const QString& box, const QString& item, const QString& value) override {
    sets << "pick:" + box + ":" + item + "=" + value;
  }

  // The list a page would send for `selector` now; "none" for a selector that
  // names no list. An empty selector makes the page script throw: no answer.
  std::optional<QString> answer_for(const QString& selector) const {
    if (selector.isEmpty()) return std::nullopt;
    const int k = levels_.indexOf(selector);
    if (k < 0) return QStringLiteral("none");
    const Node* parent = k == 0 ? &root_ : chosen_[k - 1];
    QString text;
    if (parent != nullptr) {
      for (const Node& child : parent->children) text += child.text + "|" + child.value + "|";
    }
    return text;
  }

  // Delivers the outstanding answers one by one until none is left. False
  // when more than `cap` answers were needed: the matcher would not stop.
  bool run(portal::BridgeMessages& bridge, int cap = 1000) {
    int delivered = 0;
    while (!pending_.empty()) {
      if (++delivered > cap) return false;
      const Pending next = pending_.front();
      pending_.pop_front();
      const std::optional<QString> answer = answer_for(next.request.target);
      if (answer) bridge.on_bridge_message(next.id, next.request.tag, *answer);
    }
    return true;
  }

  std::vector<matching::ListRequest> requests;
  std::map<QString, int> requests_per_kind;
  QStringList sets;

 private:
  struct Pending {
    int id;
    matching::ListRequest request;
  };

  int insurer_id_;
  QStringList levels_;
  Node root_;
  std::vector<const Node*> chosen_;
  std::deque<Pending> pending_;
};

// One insurer slot with its engine, bridge and fake portal.
struct MatchingHarness {
  static constexpr int kSlot = 1;
  static constexpr int kInsurerId = 7;

  MatchingHarness(const QString& ozn, const QString& params, QStringList levels, Node catalogue,
                  matching::VehicleQuote vehicle)
      : quote(std::move(vehicle)), page(kInsurerId, std::move(levels), std::move(catalogue)), engine(table, page, quote) {
    table.ile_aa = 1;
    slot().id = kInsurerId;
    slot().ozn = ozn;
    slot().params = params;
    engine.switch_timer_on = [this](int n) { timer_starts.push_back(n); };
    bridge.hooks().set_auto = [this](int n) { engine.set_auto(n); };
    bridge.hooks().clear_set_auto_wait = [this] { engine.clear_set_auto_wait(); };
  }

  aa_rec& slot() { return table.aa[kSlot]; }

  // The script's "set_auto" command, then the portal's answers until it is quiet.
  bool start() {
    engine.set_auto(kSlot);
    return page.run(bridge);
  }

  SlotTable table;
  matching::FixedQuoteSource quote;
  FakePortal page;
  matching::MatchingEngine engine;
  portal::BridgeMessages bridge{table};
  std::vector<int> timer_starts;
};

}  // namespace matching_tests
