#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "portal/insurer_tabs.h"
#include "portal/run/bridge_sender_check.h"

namespace test_support {

// The insurer tabs without a browser, shared by every suite that fakes tabs.
// Every page code, key, click, pause and tab change is recorded as one line
// of `actions`, and every page code also in `page_code` with its insurer, so
// a fault in how code is encoded or to which tab it goes shows wherever the
// tabs are faked. Pauses are kept until the test runs them.
class FakeInsurerTabs : public portal::InsurerTabs {
 public:
  std::set<int> browsers;  // insurers with a tab
  QStringList actions;
  std::vector<std::pair<int, QString>> page_code;
  std::deque<std::function<void()>> pending;
  std::vector<std::pair<int, bool>> in_progress;  // set_tab_in_progress calls
  std::function<void(const QString& code)> on_code;
  std::function<void()> on_tab_added;
  int closing = 0;  // the insurer whose tab is closing, 0 for none
  int prepared = 0;  // the last count of browsers asked to be kept ready
  bool window_closing = false;

  // Runs the oldest pause's continuation; false when none is pending.
  bool run_next_pause() {
    if (pending.empty()) return false;
    auto next = std::move(pending.front());
    pending.pop_front();
    next();
    return true;
  }

  // The run slot of an insurer (0 for none) and the receiver of the bridge
  // messages that pass, as the tab host has them.
  std::function<int(int id)> slot_of;
  std::function<void(int id, const QString& tag, const QString& value)> bridge_message;

  // A bridge message from insurer `id`'s page, under the tab host's rule: a
  // page may only write into its own tab's slot. Returns whether it passed.
  bool page_sends(int id, const QString& tag, const QString& value) {
    if (!has_browser(id)) return false;
    if (!portal::bridge_message_allowed(tag, slot_of ? slot_of(id) : 0)) return false;
    if (bridge_message) bridge_message(id, tag, value);
    return true;
  }

  bool has_browser(int id) const override { return browsers.count(id) > 0; }
  bool run_page_code(int id, const QString& code) override {
    actions << QStringLiteral("code %1: %2").arg(id).arg(code);
    page_code.emplace_back(id, code);
    if (on_code) on_code(code);
    return has_browser(id);
  }
  bool send_key(int id, const KeyStroke& stroke) override {
    QString name = stroke.text;
    if (stroke.kind == KeyStroke::Kind::Enter) name = QStringLiteral("<Enter>");
    if (stroke.kind == KeyStroke::Kind::Tab) name = QStringLiteral("<Tab>");
    if (stroke.kind == KeyStroke::Kind::Down) name = QStringLiteral("<Down>");
    actions << QStringLiteral("key %1: %2").arg(id).arg(name);
    return has_browser(id);
  }
  bool send_click(int id, QPoint at) override {
    actions << QStringLiteral("click %1: %2,%3").arg(id).arg(at.x()).arg(at.y());
    return has_browser(id);
  }
  // Kept for the test to run, with or without a browser: the test decides
  // when time passes.
  bool pause_input(int, int ms, std::function<void()> then) override {
    actions << QStringLiteral("pause %1").arg(ms);
    pending.push_back(std::move(then));
    return true;
  }
  void focus_browser(int id) override { actions << QStringLiteral("focus %1").arg(id); }
  void AddTab(int id, const QString& nazwa) override {
    actions << QStringLiteral("tab %1 %2").arg(id).arg(nazwa);
    browsers.insert(id);
    if (on_tab_added) on_tab_added();
  }
  void prepare_browsers(int count) override { prepared = count; }
  bool close_tab_of(int id) override {
    if (closing != 0 || !has_browser(id)) return false;
    closing = id;
    actions << QStringLiteral("close %1").arg(id);
    return true;
  }
  void set_tab_in_progress(int id, bool on) override { in_progress.emplace_back(id, on); }
  bool FClosingTab() const override { return closing != 0; }
  bool FClosing() const override { return window_closing; }
};

}  // namespace test_support
