#pragma once
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "portal/insurer_tabs.h"
#include "portal/tabs/close_protocol.h"
#include "portal/tabs/popup_rules.h"
#include "portal/script/key_plan.h"

class QTabBar;
class QWebChannel;
class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;
class QWebEngineLoadingInfo;

namespace portal {

class AllVisibleStack;
class BridgeEndpoint;
class DownloadHandler;
class PageActionPath;

// The insurer tabs of the main window: page 0 is the data page "Dane", every
// further page holds the browser of one insurer (its id is the browser's key).
// All pages stay shown in one stack with the current one on top. Page events
// leave through the signals below; what the program needs from elsewhere
// comes in through the hooks.
class BrowserTabHost : public QWidget, public InsurerTabs {
  Q_OBJECT
 public:
  struct Hooks {
    // The insurer's portal address (`adres`), loaded when its tab is added.
    std::function<QString(int id)> portal_address;
    // The run slot of the insurer (1..29), 0 when it has none; a page may only
    // send bridge messages for its own slot.
    std::function<int(int id)> slot_of;
    // Reads and clears the slot's `nopopup`; false when the insurer has no slot.
    std::function<bool(int id)> take_nopopup;
    // Opens an http/https address in the system's default browser.
    std::function<void(const QUrl&)> open_external;
    // Window closing: stop every script (`stop_work`, slot timers off).
    std::function<void()> stop_scripts;
    // Window closing: save and free everything (runs exactly once).
    std::function<void()> close_program;
    // Window closing: hide the main window while the browsers go.
    std::function<void()> hide_window;
    // A monotonic clock in milliseconds, for the pop-up limit.
    std::function<qint64()> now_ms;
  };

  // `data_page` becomes page 0 ("Dane"); the host takes it over as a child.
  BrowserTabHost(QWebEngineProfile* profile, QWidget* data_page, QWidget* parent = nullptr);
  ~BrowserTabHost() override;

  Hooks& hooks() { return hooks_; }
  DownloadHandler& downloads() { return *downloads_; }
  QTabBar* tab_bar() const { return tab_bar_; }

  // Adds a tab "nazwa" with a browser for insurer `id`, which loads the
  // insurer's portal address at once, as the catalogue holds it (see
  // portal_url.h; without a usable address the tab stays empty). Refused
  // while the window is closing. The browser is a prepared one when there is
  // one (see prepare_browsers), else a new one.
  void AddTab(int id, const QString& nazwa) override;
  // Keeps `count` (at most 29) fresh browsers ready for the next tabs: each
  // with its page, web channel, bridge and ordered path, shown beneath the
  // current page so that its renderer process starts, and nothing loaded.
  // They are made or dropped one per turn of the event loop. A browser taken
  // by a tab leaves the count: a run's tabs do not call for more behind its
  // back. A prepared browser serves one tab only and is never used again.
  void prepare_browsers(int count) override;
  // Prepared browsers waiting for a tab, and how many of them have their
  // renderer process running.
  int prepared_browsers() const { return static_cast<int>(prepared_.size()); }
  int ready_browsers() const;
  bool has_browser(int id) const override { return SearchChromium_id(id) != nullptr; }
  // The browser of the first page (from page 0 up) whose insurer is `id`, or null.
  QWebEngineView* SearchChromium_id(int id) const;
  // The page index of that browser, or -1.
  int SearchTab_id(int id) const;
  // The page index holding `browser` (its view or its page); false and -1 otherwise.
  bool TabIndexOfBrowser(const QObject* browser, int& index) const;
  // The browser of page `index`; false when out of range or the page has none.
  bool BrowserOfTab(int index, QWebEngineView*& browser) const;
  // Every page 1..count-1 is marked gone during closing (true without such pages).
  bool AllTabsMarked() const;

  // Closes the browser of the current tab and then the tab (not the data page).
  void RemoveTabBtnClick();
  // Starts closing the tab of insurer `id` the same way; false when it has none
  // or another tab is closing. `tab_closed` follows once the tab is gone.
  bool close_tab_of(int id) override;
  // Closes the browser of every page, from the last page down.
  void CloseAllBrowsers();
  // The main window's close request; true = the window may close now. The
  // first request with tabs open runs `close_program`, hides the window and
  // closes the browsers; `close_again` asks for the second request.
  bool FormCloseQuery();

  // Page code and synthesised input of insurer `id`'s tab all go through the
  // tab's one ordered path (see page_action_path.h): keys and clicks reach the
  // page after the page code before them has run and while the page has the
  // focus, and page code after them only once the page has received them.
  //
  // Runs `code` in the main frame of insurer `id`'s browser, never awaited.
  // False when the insurer has no browser.
  bool run_page_code(int id, const QString& code) override;
  // Presses one key (key down, character, key up) on the page's focused element.
  bool send_key(int id, const KeyStroke& stroke) override;
  // A left click at `at` of the page view: press, then release.
  bool send_click(int id, QPoint at) override;
  // Calls `then` `ms` milliseconds after the input and page code given before
  // have gone out to the page. False (`then` not kept) without a browser.
  bool pause_input(int id, int ms, std::function<void()> then) override;
  // Sends the page a focus event, not a focus change: the tab may lie under
  // another one, and the page only needs to believe it has the focus.
  void focus_browser(int id) override;

  // The tab icon of insurer `id`: the "calculation in progress" icon, or none.
  void set_tab_in_progress(int id, bool in_progress) override;
  // The page's script has ended: under another tab it loses the input focus
  // (see release_covered_focus).
  void script_done(int id) override;
  // How long a covered page's ordered path must have had nothing to do
  // before the page loses the input focus though its script has not ended.
  static constexpr int kQuietBeforeReleaseMs = 30000;
  // Whether the page of insurer `id` believes it has the input focus as far
  // as this host has told it (for tests).
  bool focus_released(int id) const;

  int count() const { return static_cast<int>(pages_.size()); }
  int currentIndex() const;
  void setCurrentIndex(int index);
  int insurer_of_tab(int index) const;  // 0 for the data page or out of range

  const CloseProtocol& close_state() const { return protocol_; }
  bool FClosingTab() const override { return protocol_.FClosingTab(); }
  bool FClosing() const override { return protocol_.FClosing(); }
  bool FCanClose() const { return protocol_.FCanClose(); }

 signals:
  // A main-frame load ended; `http_status` is 0 when no HTTP status is known
  // (network error, download, stop).
  void load_finished(int id, bool ok, int http_status, const QUrl& url);
  // The address of a tab changed; not reported once the window is closing.
  void address_changed(int id, const QUrl& url);
  // The title of a tab changed; reported until its browser is gone, also
  // while the window is closing.
  void title_changed(int id, const QString& title);
  // A call of `myextension.sendresulttobrowser(value, tag)` in insurer `id`'s
  // page, in call order, for the tab's own slot (or for no slot).
  void bridge_message(int id, const QString& tag, const QString& value);
  // A single tab closed (by its button or `close_tab_of`); `FClosingTab` is false again.
  void tab_closed(int id);
  // Every browser is gone during the window's closing: close the window again.
  void close_again();

 private:
  struct Page {
    int id = 0;
    QWidget* widget = nullptr;               // the data page or the browser
    QPointer<QWebEngineView> view;           // null for the data page or once closed
    QPointer<QWebChannel> channel;
    QPointer<BridgeEndpoint> endpoint;
    QPointer<PageActionPath> path;
    bool script_done = false;
    // The path's activity when the page last lost the focus; the path gives
    // the focus back before its next keys, so a new activity counts anew.
    std::optional<quint64> released_at;
  };

  // A browser with its page, web channel, bridge and ordered path, in the
  // stack beneath the current page; no insurer yet and nothing loaded.
  // `for_later`: kept ready for a tab, it follows the stack's size only
  // once a tab takes it.
  Page make_browser(bool for_later = false);
  // A prepared browser when there is one, else a new one.
  Page take_browser();
  void prepare_next();
  void drop_prepared();
  void wire_page(Page& page);
  void quiesce(Page& page, bool keep_titles = false);
  void connect_title(QWebEnginePage* web_page, int id);
  // Deletes the page's browser, its ordered path first.
  static void delete_browser(Page& page);
  PageActionPath* path_of(int id) const;
  void quiesce_all(bool keep_titles = false);
  void start_closing_tab(int index);
  void finish_closing_tab(QWebEngineView* view);
  void finish_closing_browser_of_window(QWebEngineView* view);
  int index_of_view(const QObject* view) const;
  void on_bridge_message(int id, const QString& tag, const QString& value);
  void on_loading_changed(int id, const QWebEngineLoadingInfo& info);
  void on_popup(int id, const QUrl& target);
  void on_tab_changed(int index);
  // Every page under the current one whose script has ended, or whose path
  // has had nothing to do for kQuietBeforeReleaseMs, is told it has lost the
  // input focus. A page that believes it has the focus keeps a caret
  // blinking: a new picture twice a second from every covered browser, and
  // each one recomposes the whole window, which costs a busy core in
  // software OpenGL while nothing happens. Covered browsers stay shown
  // (hidden ones drop keys), and the path gives a page the focus again before
  // it sends it keys.
  void release_covered_focus();
  void release_focus(Page& page);
  void on_close_button();
  QWidget* close_button_for_tab();

  Hooks hooks_;
  QWebEngineProfile* profile_;
  QTabBar* tab_bar_;
  AllVisibleStack* stack_;
  DownloadHandler* downloads_;
  QIcon in_progress_icon_;
  std::vector<Page> pages_;
  std::vector<Page> prepared_;  // never used by a tab
  int prepared_target_ = 0;
  QTimer prepare_timer_;
  QTimer focus_release_timer_;
  int top_index_ = 0;
  CloseProtocol protocol_;
  PopupThrottle popup_throttle_;
};

}  // namespace portal
