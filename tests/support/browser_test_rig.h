#pragma once
// Shared set-up of the browser tests: a local fixture server, the program's
// browser runtime on a temporary program folder, and a shown tab host whose
// events are recorded.
#include <QLabel>
#include <QString>
#include <QUrl>
#include <map>
#include <memory>
#include <vector>

#include "app/browser_runtime.h"
#include "portal/tabs/browser_tab_host.h"
#include "support/event_loop_wait.h"
#include "support/fixture_http_server.h"
#include "support/temp_folder.h"

namespace browser_tests {

struct BridgeCall {
  int id;
  QString tag;
  QString value;
};

struct LoadEnd {
  int id;
  bool ok;
  int http_status;
  QUrl url;
};

// Chromium keeps writing into a profile's folders for a while after the profile
// is gone, so the folders of browser tests are removed when the process ends.
inline test_support::TempFolder& folder_kept_until_exit() {
  static std::vector<std::unique_ptr<test_support::TempFolder>> folders;
  folders.push_back(std::make_unique<test_support::TempFolder>());
  return *folders.back();
}

class BrowserRig {
 public:
  BrowserRig() { start(); }
  ~BrowserRig() { stop(); }

  // Tears the host and the runtime down and starts them again on the same
  // program folder, as a new run of the program would.
  void restart() {
    stop();
    start();
  }

  // Adds a tab for insurer `id` in run slot `slot` that loads `address`.
  void add_tab(int id, const QString& name, const QUrl& address, int slot) {
    addresses[id] = address.toString();
    slot_numbers[id] = slot;
    host->AddTab(id, name);
  }

  bool wait_for_tag(const QString& tag, int timeout_ms = 20000) {
    return test_support::wait_until([&] { return has_tag(tag); }, timeout_ms);
  }
  // What page code `expression` gives in tab `id`, sent through the tab's
  // ordered path and answered through the bridge under `tag`.
  QString answer(int id, const QString& tag, const QString& expression) {
    host->run_page_code(id, QStringLiteral("myextension.sendresulttobrowser(%1, '%2');").arg(expression, tag));
    if (!wait_for_tag(tag)) return QStringLiteral("<no answer>");
    for (const BridgeCall& c : calls) {
      if (c.tag == tag) return c.value;
    }
    return {};
  }
  bool has_tag(const QString& tag) const {
    for (const BridgeCall& c : calls) {
      if (c.tag == tag) return true;
    }
    return false;
  }
  bool wait_for_load(const QUrl& url, int timeout_ms = 20000) {
    return test_support::wait_until(
        [&] {
          for (const LoadEnd& l : loads) {
            if (l.url == url) return true;
          }
          return false;
        },
        timeout_ms);
  }

  test_support::TempFolder& program_folder = folder_kept_until_exit();
  test_support::FixtureHttpServer server;
  std::unique_ptr<BrowserRuntime> runtime;
  std::unique_ptr<portal::BrowserTabHost> host;
  std::map<int, QString> addresses;
  std::map<int, int> slot_numbers;
  std::vector<BridgeCall> calls;
  std::vector<LoadEnd> loads;

 private:
  void start() {
    runtime = std::make_unique<BrowserRuntime>(program_folder.path());
    host = std::make_unique<portal::BrowserTabHost>(runtime->profile(), new QLabel(QStringLiteral("Dane")));
    host->hooks().portal_address = [this](int id) { return addresses.count(id) ? addresses[id] : QString(); };
    host->hooks().slot_of = [this](int id) { return slot_numbers.count(id) ? slot_numbers[id] : 0; };
    QObject::connect(host.get(), &portal::BrowserTabHost::bridge_message, host.get(),
                     [this](int id, const QString& tag, const QString& value) { calls.push_back({id, tag, value}); });
    QObject::connect(host.get(), &portal::BrowserTabHost::load_finished, host.get(),
                     [this](int id, bool ok, int status, const QUrl& url) { loads.push_back({id, ok, status, url}); });
    host->resize(800, 600);
    host->show();
  }
  void stop() {
    host.reset();
    runtime.reset();
  }
};

}  // namespace browser_tests
