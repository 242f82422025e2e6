#include "portal/tabs/web_page_channel.h"

#include <QWebEngineView>

#include "portal/tabs/input_events.h"
#include "portal/tabs/input_state_script.h"
#include "portal/tabs/page_script_runner.h"

namespace portal {

WebPageChannel::WebPageChannel(QWebEngineView* view) : view_(view) {}

// The widget that renders the page exists only once the first page has
// started loading; before that there is nothing to type into.
QWidget* WebPageChannel::input_target() const { return view_ ? view_->focusProxy() : nullptr; }

bool WebPageChannel::ready_for_input() const { return input_target() != nullptr; }

void WebPageChannel::run_code(const QString& code, std::function<void()> done) {
  if (!view_) return;  // the path's bound lets it go on
  run_page_script(view_->page(), code, std::move(done));
}

void WebPageChannel::read_input_state(std::function<void(const PageInputState&)> done) {
  if (!view_ || !view_->page()) return;
  view_->page()->runJavaScript(input_state_read_code(), kInputStateWorld,
                               [done = std::move(done)](const QVariant& answer) { done(parse_input_state(answer)); });
}

void WebPageChannel::give_focus(std::function<void()> done) {
  if (!view_ || !view_->page()) return;
  platform::give_focus(input_target());
  view_->page()->runJavaScript(focus_keep_code(), kInputStateWorld, [done = std::move(done)](const QVariant&) { done(); });
}

void WebPageChannel::send_key(const KeyStroke& stroke) {
  platform::send_key(input_target(), qt_key_of(stroke), stroke.text);
}

void WebPageChannel::send_click(QPoint at) { platform::send_left_click(input_target(), at); }

void WebPageChannel::send_probe() { platform::send_key_release(input_target(), input_probe_key()); }

}  // namespace portal
