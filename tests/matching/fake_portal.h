#pragma once
// A portal without a browser for the matcher tests: a chain of dependent
// lists answered from a catalogue tree. Every setter of the page port picks
// an entry of the list it names (by value, by text, by index, by id or by the
// item path the portal sent), and the later lists follow that choice. List
// requests are answered after the matcher call has returned, as a page would,
// through the real bridge (list reader and slot storage) and so back into
// `set_auto`.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "matching/matching_engine.h"
#include "matching/page_port.h"
#include "portal/run/bridge_messages.h"
#include "portal/slots/run_slot.h"
#include "portal/slots/slot_timer.h"

namespace matching_tests {

struct Node {
  QString text;
  QString value;
  std::vector<Node> children;
};

inline std::vector<QStringList> one_name_per_level(const QStringList& names) {
  std::vector<QStringList> levels;
  for (const QString& name : names) levels.push_back(QStringList{name});
  return levels;
}

class FakePortal : public matching::PagePort {
 public:
  using Reader = matching::ListRequest::Reader;

  // `levels[k]` holds the names under which the page code finds the list at
  // depth k (makes at depth 0): its selector, element id, attribute value,
  // item container or search box.
  FakePortal(int insurer_id, std::vector<QStringList> levels, Node root)
      : insurer_id_(insurer_id), levels_(std::move(levels)), root_(std::move(root)), chosen_(levels_.size(), nullptr) {}
  // One name per level.

  bool browser_open = true;
  // What a value question gets for a selector; a selector not here names no element.
  std::map<QString, QString> element_values;
  // Inputs that take an entry's text, not its value (a name typed into the form).
  std::set<QString> typed_inputs;

  bool has_browser(int id) const override { return browser_open && id == insurer_id_; }

  void request_list(int id, const matching::ListRequest& request) override {
    requests.push_back(request);
    ++requests_per_kind[request.kind];
    pending_.push_back({id, request});
  }

  void set_value(int, const QString& selector, const QString& value) override {
    sets << selector + "=" + value;
    const bool typed = typed_inputs.count(selector) > 0;
    choose_in(level_of(selector), [&](const Node& n, int) { return (typed ? n.text : n.value) == value; });
  }
  void set_value_id(int, const QString& element_id, const QString& value) override {
    sets << "id:" + element_id + "=" + value;
    choose_in(level_of(element_id), [&](const Node& n, int) { return n.value == value; });
  }
  void set_option(int, const QString& selector, const QString& value) override {
    sets << "option:" + selector + "=" + value;
    choose_in(level_of(selector), [&](const Node& n, int) { return n.value == value || n.text == value; });
  }
  void click(int, const QString& selector) override {
    sets << "click:" + selector;
    choose_by_path(selector);
  }
  void click_id(int, const QString& element_id) override {
    sets << "clickid:" + element_id;
    for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
      if (choose_in(
              k, [&](const Node& n, int) { return n.text == element_id; }, false))
        return;
    }
  }
  void select_index(int, const QString& attribute, const QString& value, int index) override {
    sets << "index:" + attribute + ":" + value + "=" + QString::number(index);
    choose_in(level_of(value), [&](const Node&, int i) { return i == index; });
  }
  void mousedown(int, const QString& selector) override { sets << "mousedown:" + selector; }
  void scroll_to_end(int, const QString& selector) override { sets << "scroll:" + selector; }
  void search_pick(int, const QString& box, const QString& item, const QString& value) override {
    sets << "pick:" + box + "=" + value;
    choose_by_path(item);
  }
  void focus_browser(int) override { sets << "focus"; }

  // The path an item reader sends for entry i (from 0) of list k.
  QString path_of(int k, int i) const {
    return levels_[static_cast<size_t>(k)].value(0) +
           QStringLiteral(" > UL:nth-child(1) > LI:nth-child(%1)").arg(i + 2);
  }

  // The answer a page would send now; nullopt when its page code would throw
  // (no element where the reader has no "none" answer, or an empty selector).
  std::optional<QString> answer_for(const matching::ListRequest& r) const {
    switch (r.reader) {
      case Reader::Pause:
        return QString();
      case Reader::ElementValue: {
        const auto it = element_values.find(r.target);
        if (it == element_values.end()) return std::nullopt;
        return it->second;
      }
      default:
        break;
    }
    const QString name = r.reader == Reader::TableRows                          ? r.items
                         : r.finder == matching::ListRequest::Finder::Attribute ? r.attribute_value
                                                                                : r.target;
    if (name.isEmpty()) return std::nullopt;
    const int k = level_of(name);
    if (k < 0) {
      if (r.reader == Reader::Options) return QStringLiteral("none");
      return std::nullopt;
    }
    const bool paths = r.reader == Reader::ItemPaths || r.reader == Reader::LabelledInputs ||
                       r.reader == Reader::LabelledRows || r.reader == Reader::TableRows;
    const Node* parent = parent_of(k);
    QString text;
    if (parent == nullptr) return text;
    for (size_t i = 0; i < parent->children.size(); ++i) {
      const Node& child = parent->children[i];
      text += child.text + r.separator + (paths ? path_of(k, static_cast<int>(i)) : child.value) + r.separator;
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
      const std::optional<QString> answer = answer_for(next.request);
      if (answer) bridge.on_bridge_message(next.id, next.request.tag, *answer);
    }
    return true;
  }

  // The text of the entry each list shows now ("" for none).
  QStringList shown() const {
    QStringList texts;
    for (const Node* n : chosen_) texts << (n ? n->text : QString());
    return texts;
  }

  std::vector<matching::ListRequest> requests;
  std::map<QString, int> requests_per_kind;
  QStringList sets;

 private:
  struct Pending {
    int id;
    matching::ListRequest request;
  };

  int level_of(const QString& name) const {
    for (size_t k = 0; k < levels_.size(); ++k) {
      if (levels_[k].contains(name)) return static_cast<int>(k);
    }
    return -1;
  }

  const Node* parent_of(int k) const { return k == 0 ? &root_ : chosen_[static_cast<size_t>(k - 1)]; }

  // Picks the first entry of list k that `fits`; the lists after it empty.
  // With `always` false nothing changes when no entry fits.
  bool choose_in(int k, const std::function<bool(const Node&, int)>& fits, bool always = true) {
    if (k < 0) return false;
    const Node* parent = parent_of(k);
    const Node* picked = nullptr;
    if (parent != nullptr) {
      for (size_t i = 0; i < parent->children.size(); ++i) {
        if (fits(parent->children[i], static_cast<int>(i))) {
          picked = &parent->children[i];
          break;
        }
      }
    }
    if (picked == nullptr && !always) return false;
    chosen_[static_cast<size_t>(k)] = picked;
    for (size_t later = static_cast<size_t>(k) + 1; later < levels_.size(); ++later) chosen_[later] = nullptr;
    return picked != nullptr;
  }

  void choose_by_path(const QString& path) {
    for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
      if (choose_in(
              k, [&](const Node&, int i) { return path_of(k, i) == path; }, false))
        return;
    }
  }

  int insurer_id_;
  std::vector<QStringList> levels_;
  Node root_;
  std::vector<const Node*> chosen_;
  std::deque<Pending> pending_;
};

// One insurer slot with its engine, bridge and fake portal.
struct MatchingHarness {
  static constexpr int kSlot = 1;
  static constexpr int kInsurerId = 7;

  MatchingHarness(const QString& ozn, const QString& params, std::vector<QStringList> levels, Node catalogue,
                  matching::VehicleQuote vehicle)
      : quote(std::move(vehicle)),
        page(kInsurerId, std::move(levels), std::move(catalogue)),
        engine(table, page, quote) {
    table.ile_aa = 1;
    slot().id = kInsurerId;
    slot().ozn = ozn;
    slot().params = params;
    engine.switch_timer_on = [this](int n) { timer_starts.push_back(n); };
    QObject::connect(&bridge, &portal::BridgeMessages::matcher_answer, [this](int n) { engine.set_auto(n); });
    QObject::connect(&bridge, &portal::BridgeMessages::list_not_found, [this] { engine.clear_set_auto_wait(); });
  }
  MatchingHarness(const QString& ozn, const QString& params, const QStringList& levels, Node catalogue,
                  matching::VehicleQuote vehicle)
      : MatchingHarness(ozn, params, one_name_per_level(levels), std::move(catalogue), std::move(vehicle)) {}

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
