#pragma once
#include <QPointer>

#include "portal/tabs/page_action_path.h"

class QWebEngineView;

namespace portal {

// The ordered path's view of one insurer tab's browser: page code runs in the
// main frame's main world, keys and clicks go to the widget that renders the
// page, the input state comes from the program's own script in the page.
class WebPageChannel : public PageChannel {
 public:
  explicit WebPageChannel(QWebEngineView* view);

  bool ready_for_input() const override;
  void run_code(const QString& code, std::function<void()> done) override;
  void read_input_state(std::function<void(const PageInputState&)> done) override;
  void give_focus(std::function<void()> done) override;
  void send_key(const KeyStroke& stroke) override;
  void send_click(QPoint at) override;
  void send_probe() override;

 private:
  QWidget* input_target() const;

  QPointer<QWebEngineView> view_;
};

}  // namespace portal
