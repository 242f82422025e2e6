/*
 * Hosts the tab bar and the stack of browsers. Tab 0 is the data page and each later tab is one
 * insurer's browser, with pages_ kept in the tab bar's order so one index names both. Browsers are
 * made ahead of need, one per event-loop turn, and AddTab takes one, names its insurer and wires
 * its page to the host's signals. Page messages, pop-ups, keys and clicks pass through hooks_ and
 * each tab's PageActionPath, and quiesce cuts a page off before it is deleted. Closing a tab or
 * the window is decided by protocol_ and finishes on a later event-loop turn.
 */
#include "portal/tabs/browser_tab_host.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QLoggingCategory>
#include <QQuickWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>

#include "platform/monotonic_clock.h"
#include "portal/slots/bridge_tag.h"
#include "portal/tabs/all_visible_stack.h"
#include "portal/tabs/bridge_endpoint.h"
#include "portal/tabs/bridge_script.h"
#include "portal/run/bridge_sender_check.h"
#include "portal/slots/run_slot.h"
#include "portal/tabs/download_handler.h"
#include "portal/tabs/page_action_path.h"
#include "portal/tabs/page_script_runner.h"
#include "portal/tabs/popup_rules.h"
#include "portal/tabs/portal_url.h"
#include "portal/tabs/portal_view.h"
#include "portal/tabs/web_page_channel.h"

namespace portal {

namespace {
// What pages are refused; off unless debug output is asked for.
Q_LOGGING_CATEGORY(lcPages, "velmaro.pages", QtInfoMsg)
// Tabs whose portal address cannot be loaded; off unless debug output is asked for.
Q_LOGGING_CATEGORY(lcTabs, "velmaro.tabs", QtInfoMsg)
}  // namespace

BrowserTabHost::BrowserTabHost(QWebEngineProfile* profile, QWidget* data_page, QWidget* parent)
    : QWidget(parent), profile_(profile) {
  tab_bar_ = new QTabBar(this);
  tab_bar_->setExpanding(false);
  tab_bar_->setUsesScrollButtons(true);
  stack_ = new AllVisibleStack(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tab_bar_);
  layout->addWidget(stack_, 1);

  downloads_ = new DownloadHandler(profile, this, this);
  in_progress_icon_ = style()->standardIcon(QStyle::SP_BrowserReload);
  // The default opener hands the address to the desktop's handler for it.
  hooks_.open_external = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  // on_popup paces pop-ups only while this clock is set.
  hooks_.now_ms = platform::monotonic_ms;

  // Without a data page an empty widget takes tab 0, so insurer tabs still start at index 1.
  if (!data_page) data_page = new QWidget;
  stack_->add_filled_page(data_page);
  // The data page has no view, channel, endpoint or path, so lookups that check the view never
  // return it and insurer loops start at 1.
  pages_.push_back(Page{0, data_page, nullptr, nullptr, nullptr, nullptr});
  tab_bar_->addTab(QStringLiteral("Dane"));
  connect(tab_bar_, &QTabBar::currentChanged, this, &BrowserTabHost::on_tab_changed);

  // The window composes browsers (widgets of this kind) from its first
  // showing on. Without this, Qt gives the window a new native window when
  // the first browser joins it (browsers are prepared right after the window
  // is shown), and keys the agent types at that moment are lost.
  auto* composition = new QQuickWidget(this);
  composition->setFixedSize(0, 0);
  composition->hide();

  // Single-shot with no delay: prepare_next runs on the next event-loop turn and restarts the
  // timer itself until the target is met.
  prepare_timer_.setSingleShot(true);
  prepare_timer_.setInterval(0);
  connect(&prepare_timer_, &QTimer::timeout, this, &BrowserTabHost::prepare_next);
  // A coarse look now and then: the pages' paths are seldom quiet that long.
  focus_release_timer_.setInterval(5000);
  connect(&focus_release_timer_, &QTimer::timeout, this, &BrowserTabHost::release_covered_focus);
}

BrowserTabHost::~BrowserTabHost() {
  // Browsers go first and without any event reaching this half-destroyed host.
  prepare_timer_.stop();
  // Cutting the pages' signals first means no page event reaches the host while its browsers are
  // deleted.
  quiesce_all();
  for (Page& page : pages_) delete_browser(page);
  // Prepared browsers are not in pages_, so they go separately.
  drop_prepared();
}

void BrowserTabHost::delete_browser(Page& page) {
  // The path goes first: no answer of the dying page may reach it.
  if (page.path) delete page.path.data();
  // The page, its channel and its endpoint are children of the view and go with it.
  if (page.view) delete page.view.data();
}

BrowserTabHost::Page BrowserTabHost::make_browser(bool for_later) {
  auto* view = new PortalView(stack_);
  auto* web_page = new PortalPage(profile_, view);
  view->setPage(web_page);
  auto* channel = new QWebChannel(web_page);
  // Made with insurer 0; AddTab assigns the real id before the first load.
  auto* endpoint = new BridgeEndpoint(
      0, [this](int sender, const QString& tag, const QString& value) { on_bridge_message(sender, tag, value); },
      channel);
  channel->registerObject(QString::fromLatin1(kBridgeObjectName), endpoint);
  // Published in the main world, the world the bridge script runs in.
  web_page->setWebChannel(channel, QWebEngineScript::MainWorld);
  auto* path = new PageActionPath(std::make_unique<WebPageChannel>(view), this);
  // Shown, as every browser of the stack is; the current page goes back on top.
  if (for_later)
    stack_->add_waiting_page(view);
  else
    stack_->add_page(view);
  // With the current index unchanged, top_index_ stays the same and no page loses focus here.
  on_tab_changed(tab_bar_->currentIndex());
  // For a browser, widget and view name the same object.
  return Page{0, view, view, channel, endpoint, path};
}

BrowserTabHost::Page BrowserTabHost::take_browser() {
  // The oldest prepared browser goes first; the target drops with each one taken, so prepare_next
  // does not replace it.
  while (!prepared_.empty()) {
    Page page = prepared_.front();
    prepared_.erase(prepared_.begin());
    prepared_target_ = std::max(0, prepared_target_ - 1);
    // A prepared browser whose view, endpoint or path was deleted is removed and deleted, and the
    // next one is tried; with none left a new browser is made and added to the stack at once.
    if (page.view && page.endpoint && page.path) {
      stack_->join_page(page.widget);
      return page;
    }
    stack_->remove_page(page.widget);
    delete_browser(page);
  }
  return make_browser();
}

void BrowserTabHost::AddTab(int id, const QString& nazwa) {
  // No tab is added while the window closes or without a profile.
  if (protocol_.FClosing() || !profile_) return;
  Page page = take_browser();
  page.id = id;
  page.endpoint->assign_insurer(id);
  // The pop-up throttle's record for this id is dropped.
  popup_throttle_.forget(id);
  QWebEngineView* view = page.view.data();
  pages_.push_back(page);
  const int index = tab_bar_->addTab(in_progress_icon_, nazwa);
  tab_bar_->setTabButton(index, QTabBar::RightSide, close_button_for_tab());
  // Wired through the element inside pages_, after push_back.
  wire_page(pages_.back());
  // Started with the first tab and left running.
  if (!focus_release_timer_.isActive()) focus_release_timer_.start();

  const QString address = hooks_.portal_address ? hooks_.portal_address(id) : QString();
  // With no loadable address the tab stays open and empty; only a debug line records it.
  if (const std::optional<QUrl> url = portal_url(address)) {
    view->load(*url);
  } else {
    qCDebug(lcTabs) << "insurer" << id << "has no portal address to load:" << address;
  }
}

// ---------------------------------------------------------------- prepared browsers

void BrowserTabHost::prepare_browsers(int count) {
  if (protocol_.FClosing() || !profile_) return;
  // For example 40 becomes 29 and -3 becomes 0.
  prepared_target_ = std::clamp(count, 0, kMaxSlots);
  // The timer is started only when the count differs from the target.
  if (prepared_browsers() != prepared_target_) prepare_timer_.start();
}

// One browser made or dropped per turn: starting a renderer costs the
// window tens of milliseconds, and the window must stay responsive.
void BrowserTabHost::prepare_next() {
  if (protocol_.FClosing()) return;
  if (prepared_browsers() < prepared_target_) {
    // Made with for_later, so it keeps its size until join_page.
    prepared_.push_back(make_browser(/*for_later=*/true));
  } else if (prepared_browsers() > prepared_target_) {
    Page page = prepared_.back();
    prepared_.pop_back();
    // The newest prepared browser is cut off before it is deleted.
    quiesce(page);
    stack_->remove_page(page.widget);
    delete_browser(page);
  }
  // Restarted until the count meets the target, one browser per turn.
  if (prepared_browsers() != prepared_target_) prepare_timer_.start();
}

int BrowserTabHost::ready_browsers() const {
  return static_cast<int>(std::count_if(prepared_.begin(), prepared_.end(), [](const Page& page) {
    // Counts prepared browsers whose renderer process has started, shown by a pid above 0.
    return page.view && page.view->page() && page.view->page()->renderProcessPid() > 0;
  }));
}

void BrowserTabHost::drop_prepared() {
  prepare_timer_.stop();
  prepared_target_ = 0;
  // prepared_ is emptied before any browser is deleted, so nothing counts them while they go.
  std::vector<Page> pages = std::move(prepared_);
  prepared_.clear();
  for (Page& page : pages) {
    quiesce(page);
    stack_->remove_page(page.widget);
    delete_browser(page);
  }
}

QWidget* BrowserTabHost::close_button_for_tab() {
  auto* button = new QToolButton(tab_bar_);
  button->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  button->setAutoRaise(true);
  button->setFixedSize(16, 16);
  button->setToolTip(QStringLiteral("Zamknij"));
  // Every close button goes to one handler, which finds its tab by the sender.
  connect(button, &QToolButton::clicked, this, &BrowserTabHost::on_close_button);
  return button;
}

void BrowserTabHost::on_close_button() {
  const QObject* button = sender();
  // Starts at 1: the data tab has no close button.
  for (int i = 1; i < tab_bar_->count(); ++i) {
    if (tab_bar_->tabButton(i, QTabBar::RightSide) == button) {
      // RemoveTabBtnClick closes the current tab, so the clicked tab is made current first.
      setCurrentIndex(i);
      RemoveTabBtnClick();
      return;
    }
  }
}

void BrowserTabHost::wire_page(Page& page) {
  QWebEnginePage* web_page = page.view ? page.view->page() : nullptr;
  if (!web_page) return;
  // Captured by value: the page's signals carry the id the tab had when wired.
  const int id = page.id;
  connect(web_page, &QWebEnginePage::loadingChanged, this,
          [this, id](const QWebEngineLoadingInfo& info) { on_loading_changed(id, info); });
  connect(web_page, &QWebEnginePage::urlChanged, this, [this, id](const QUrl& url) {
    // Address changes are not forwarded while the window closes.
    if (!protocol_.FClosing()) emit address_changed(id, url);
  });
  connect_title(web_page, id);
  // A request left unopened is cancelled by Qt: no pop-up ever opens inside
  // the program.
  connect(web_page, &QWebEnginePage::newWindowRequested, this,
          [this, id](QWebEngineNewWindowRequest& request) { on_popup(id, request.requestedUrl()); });
}

// Titles are still recorded while the window closes: the slots keep the last
// title a page showed.
void BrowserTabHost::connect_title(QWebEnginePage* web_page, int id) {
  connect(web_page, &QWebEnginePage::titleChanged, this,
          [this, id](const QString& title) { emit title_changed(id, title); });
}

void BrowserTabHost::quiesce(Page& page, bool keep_titles) {
  // Order: the path closes, the endpoint drops its receiver and leaves the channel, then every
  // connection from the page to this host is cut; with keep_titles the title connection is made
  // again.
  if (page.path) page.path->close();
  if (page.endpoint) page.endpoint->disconnect_receiver();
  if (page.channel && page.endpoint) page.channel->deregisterObject(page.endpoint);
  if (page.view && page.view->page()) {
    disconnect(page.view->page(), nullptr, this, nullptr);
    if (keep_titles) connect_title(page.view->page(), page.id);
  }
}

void BrowserTabHost::quiesce_all(bool keep_titles) {
  for (Page& page : pages_) quiesce(page, keep_titles);
}

void BrowserTabHost::on_loading_changed(int id, const QWebEngineLoadingInfo& info) {
  // A load start is not reported; only its end is.
  if (protocol_.FClosing() || info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
  const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
  // The HTTP code is passed only when the error belongs to the HTTP domain; a connection failure,
  // for example, gives 0.
  const int http_status = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0;
  emit load_finished(id, ok, http_status, info.url());
}

void BrowserTabHost::on_bridge_message(int id, const QString& tag, const QString& value) {
  if (protocol_.FClosing()) return;
  // The size check comes before the slot lookup, so an oversized message never reaches the hooks.
  if (!bridge_message_fits(tag, value)) {
    qCDebug(lcPages) << "bridge message of insurer" << id << "dropped:" << value.size() << "characters";
    return;
  }
  // Without a slot_of hook the message is checked against slot 0.
  const int slot = hooks_.slot_of ? hooks_.slot_of(id) : 0;
  if (!bridge_message_allowed(tag, slot)) return;  // another insurer's slot: dropped silently
  emit bridge_message(id, tag, value);
}

void BrowserTabHost::on_popup(int id, const QUrl& target) {
  if (protocol_.FClosing()) return;
  // take_nopopup consumes the slot's flag, so it covers only this one pop-up.
  const bool nopopup = hooks_.take_nopopup ? hooks_.take_nopopup(id) : false;
  // Only a pop-up to be opened externally goes on, and only when there is an opener.
  if (popup_action(nopopup, target) != PopupAction::OpenExternally || !hooks_.open_external) return;
  if (hooks_.now_ms) {
    // Pacing is per insurer id, on the monotonic clock from now_ms.
    switch (popup_throttle_.pace(id, hooks_.now_ms())) {
      case PopupPace::Open:
        break;
      case PopupPace::TooSoon:
        qCDebug(lcPages) << "pop-up of insurer" << id << "dropped: more than one a second";
        return;
      case PopupPace::LimitReached:
        qCDebug(lcPages) << "pop-up of insurer" << id << "dropped: the tab has opened" << PopupThrottle::kMaxPerTab;
        return;
    }
  }
  hooks_.open_external(target);
}

void BrowserTabHost::on_tab_changed(int index) {
  // Bounds check: the tab bar gives -1 when it has no current tab.
  if (index >= 0 && index < count()) stack_->raise_page(pages_[static_cast<size_t>(index)].widget);
  const int previous = top_index_;
  top_index_ = index;
  // The page just covered loses the focus at once when its script is over.
  if (previous > 0 && previous < count() && previous != index) {
    Page& page = pages_[static_cast<size_t>(previous)];
    if (page.script_done) release_focus(page);
  }
}

void BrowserTabHost::script_done(int id) {
  // Marks every page with this id; the loop does not stop at the first.
  for (int i = 1; i < count(); ++i) {
    Page& page = pages_[static_cast<size_t>(i)];
    if (!page.view || page.id != id) continue;
    page.script_done = true;
    // The current page keeps its focus; on_tab_changed releases it once the page is covered.
    if (i != currentIndex()) release_focus(page);
  }
}

void BrowserTabHost::release_covered_focus() {
  if (protocol_.FClosing()) return;
  const int top = currentIndex();
  // Runs every 5 s; a covered page is released when its script is over or its path has been quiet
  // long enough.
  for (int i = 1; i < count(); ++i) {
    Page& page = pages_[static_cast<size_t>(i)];
    if (i == top || !page.path) continue;
    if (page.script_done || page.path->quiet_for_ms() >= kQuietBeforeReleaseMs) release_focus(page);
  }
}

void BrowserTabHost::release_focus(Page& page) {
  QWidget* target = page.view ? page.view->focusProxy() : nullptr;
  // Nothing before the rendering widget exists or after the path has closed.
  if (!target || !page.path || page.path->closed()) return;
  // Never between a page's keys; and once per stretch of the path's work.
  if (!page.path->quiet() || page.released_at == page.path->activity()) return;
  // The agent's own focus stays where the agent left it.
  if (target->hasFocus()) return;
  // Recording the path's activity means a second release needs new work on the path first.
  page.released_at = page.path->activity();
  // The focus-out goes straight to the rendering widget, without moving the window's own focus.
  QFocusEvent focus_out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(target, &focus_out);
}

bool BrowserTabHost::focus_released(int id) const {
  for (const Page& page : pages_)
    if (page.view && page.id == id) return page.path && page.released_at == page.path->activity();
  return false;
}

int BrowserTabHost::currentIndex() const { return tab_bar_->currentIndex(); }

void BrowserTabHost::setCurrentIndex(int index) {
  if (index >= 0 && index < count()) tab_bar_->setCurrentIndex(index);
}

int BrowserTabHost::insurer_of_tab(int index) const {
  // 0 for the data tab and for an index out of range.
  if (index <= 0 || index >= count()) return 0;
  return pages_[static_cast<size_t>(index)].id;
}

QWebEngineView* BrowserTabHost::SearchChromium_id(int id) const {
  for (const Page& page : pages_) {
    if (page.view && page.id == id) return page.view.data();
  }
  return nullptr;
}

int BrowserTabHost::SearchTab_id(int id) const {
  for (int i = 0; i < count(); ++i) {
    const Page& page = pages_[static_cast<size_t>(i)];
    // The data page has no view, so it never matches; -1 means no tab has this id.
    if (page.view && page.id == id) return i;
  }
  return -1;
}

int BrowserTabHost::index_of_view(const QObject* view) const {
  if (!view) return -1;
  for (int i = 1; i < count(); ++i) {
    const Page& page = pages_[static_cast<size_t>(i)];
    if (page.widget == view) return i;
    // Accepts either the browser widget or its QWebEnginePage.
    if (page.view && page.view->page() == view) return i;
  }
  return -1;
}

bool BrowserTabHost::TabIndexOfBrowser(const QObject* browser, int& index) const {
  index = index_of_view(browser);
  return index >= 0;
}

bool BrowserTabHost::BrowserOfTab(int index, QWebEngineView*& browser) const {
  browser = nullptr;
  if (index < 0 || index >= count()) return false;
  browser = pages_[static_cast<size_t>(index)].view.data();
  return browser != nullptr;
}

bool BrowserTabHost::AllTabsMarked() const { return protocol_.AllTabsMarked(); }

PageActionPath* BrowserTabHost::path_of(int id) const {
  if (protocol_.FClosing()) return nullptr;
  for (const Page& page : pages_) {
    // The first page with this id decides; a closed path counts as none, and so does the window
    // closing.
    if (page.view && page.id == id) return page.path && !page.path->closed() ? page.path.data() : nullptr;
  }
  return nullptr;
}

bool BrowserTabHost::run_page_code(int id, const QString& code) {
  PageActionPath* path = path_of(id);
  if (!path) return false;
  path->run_code(code);
  return true;
}

void BrowserTabHost::focus_browser(int id) {
  QWebEngineView* view = SearchChromium_id(id);
  // The widget that renders the page; it exists once the first page started loading.
  QWidget* target = view ? view->focusProxy() : nullptr;
  if (target == nullptr) return;
  QFocusEvent focus_in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(target, &focus_in);
}

bool BrowserTabHost::send_key(int id, const KeyStroke& stroke) {
  PageActionPath* path = path_of(id);
  if (!path) return false;
  path->send_key(stroke);
  return true;
}

bool BrowserTabHost::send_click(int id, QPoint at) {
  PageActionPath* path = path_of(id);
  if (!path) return false;
  path->send_click(at);
  return true;
}

bool BrowserTabHost::pause_input(int id, int ms, std::function<void()> then) {
  PageActionPath* path = path_of(id);
  // The path's own answer is returned.
  return path && path->pause(ms, std::move(then));
}

void BrowserTabHost::set_tab_in_progress(int id, bool in_progress) {
  const int index = SearchTab_id(id);
  // Index above 0 keeps the data tab's icon untouched; no icon means done.
  if (index > 0) tab_bar_->setTabIcon(index, in_progress ? in_progress_icon_ : QIcon());
}

void BrowserTabHost::RemoveTabBtnClick() {
  const int index = currentIndex();
  if (index <= 0 || index >= count() || !pages_[static_cast<size_t>(index)].view) return;
  // Only one tab closes at a time, and none while the window closes.
  if (protocol_.FClosingTab() || protocol_.FClosing()) return;
  start_closing_tab(index);
}

bool BrowserTabHost::close_tab_of(int id) {
  if (protocol_.FClosingTab() || protocol_.FClosing()) return false;
  const int index = SearchTab_id(id);
  // False for an unknown id; true means the closing has started.
  if (index <= 0) return false;
  start_closing_tab(index);
  return true;
}

void BrowserTabHost::start_closing_tab(int index) {
  Page& page = pages_[static_cast<size_t>(index)];
  protocol_.tab_closing_started();
  // A disabled tab bar keeps the tabs from being switched or clicked until the close finishes.
  tab_bar_->setEnabled(false);
  quiesce(page);
  // The tab goes from the event loop, never from inside the handler that asked.
  QWidget* view = page.widget;
  // The view, not the index, identifies the tab later; index_of_view finds where it then stands.
  QTimer::singleShot(0, this, [this, view] { finish_closing_tab(static_cast<QWebEngineView*>(view)); });
}

void BrowserTabHost::finish_closing_tab(QWebEngineView* view) {
  const int index = index_of_view(view);
  int id = 0;
  if (index > 0) {
    // A copy, because the erase below invalidates the element.
    Page page = pages_[static_cast<size_t>(index)];
    id = page.id;
    stack_->remove_page(page.widget);
    pages_.erase(pages_.begin() + index);
    tab_bar_->removeTab(index);
    delete_browser(page);
  }
  // The protocol and tab bar are released even when the view is no longer found; tab_closed then
  // carries 0.
  protocol_.tab_closing_finished();
  tab_bar_->setEnabled(true);
  emit tab_closed(id);
}

void BrowserTabHost::CloseAllBrowsers() {
  // From the last tab to the first, each browser on its own event-loop turn.
  for (int i = count() - 1; i >= 1; --i) {
    Page& page = pages_[static_cast<size_t>(i)];
    // Titles keep flowing only while the window closes.
    quiesce(page, /*keep_titles=*/protocol_.FClosing());
    QWidget* view = page.widget;
    QTimer::singleShot(0, this, [this, view] { finish_closing_browser_of_window(static_cast<QWebEngineView*>(view)); });
  }
}

void BrowserTabHost::finish_closing_browser_of_window(QWebEngineView* view) {
  const int index = index_of_view(view);
  if (index <= 0) return;
  Page& page = pages_[static_cast<size_t>(index)];
  delete_browser(page);
  // Outside the window's closing the Page and its tab are removed as well.
  if (!protocol_.FClosing()) {
    // Outside the window's closing the tab goes with its browser.
    stack_->remove_page(page.widget);
    pages_.erase(pages_.begin() + index);
    tab_bar_->removeTab(index);
    return;
  }
  // During the window's closing the page stays and is only marked.
  if (protocol_.mark_page(index)) emit close_again();
}

bool BrowserTabHost::FormCloseQuery() {
  // The verdict depends on how many tabs there are, the data tab included.
  const CloseProtocol::Verdict verdict = protocol_.close_requested(count());
  // Except while a tab closes, scripts stop and prepared browsers go before the answer.
  if (verdict != CloseProtocol::Verdict::RefuseWhileTabCloses && hooks_.stop_scripts) hooks_.stop_scripts();
  // Browsers no tab has used go at once: the window closes with its tabs.
  if (verdict != CloseProtocol::Verdict::RefuseWhileTabCloses) drop_prepared();
  switch (verdict) {
    case CloseProtocol::Verdict::RefuseWhileTabCloses:
    case CloseProtocol::Verdict::RefuseWhileClosing:
      return false;
    case CloseProtocol::Verdict::CloseProgramAndAllow:
      if (hooks_.close_program) hooks_.close_program();
      return true;
    case CloseProtocol::Verdict::Allow:
      return true;
    case CloseProtocol::Verdict::BeginClosing:
      // Nothing from a page may reach the program once its stores are freed,
      // but the titles the pages show until they go.
      quiesce_all(/*keep_titles=*/true);
      downloads_->set_enabled(false);
      if (hooks_.close_program) hooks_.close_program();
      if (hooks_.hide_window) hooks_.hide_window();
      CloseAllBrowsers();
      // The window stays open for now; its browsers finish closing on later turns.
      return false;
  }
  // Reached only by a verdict outside the switch; the window stays open.
  return false;
}

}  // namespace portal
