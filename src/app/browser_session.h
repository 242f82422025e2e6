#pragma once
#include <QObject>
#include <memory>

class BrowserRuntime;
class QWidget;
class TMainForm;

// The embedded browser's part of start-up: settings that must precede the
// application object, the runtime started once the first window the agent
// sees is on the screen (starting it takes a noticeable moment, which that
// window must not wait for), and the hand-over to the main window once the
// user has signed in.

// Before QApplication exists.
void prepare_browser_process();

// Owns the runtime once it has started; it must outlive the main window.
class BrowserSession : public QObject {
  Q_OBJECT
 public:
  BrowserSession();
  ~BrowserSession() override;

  // Starts the runtime from the event loop right after `window` has drawn
  // itself for the first time, unless it has started by then.
  void start_after_first_paint(QWidget& window);
  // Starts the runtime now, unless it has started already.
  void start();
  bool started() const { return runtime_ != nullptr; }
  // Connects the runtime to the main window (tab host, bridge, close
  // protocol). A user who signed in before the runtime started gets it
  // started here, before the main window is shown.
  void attach(TMainForm& window);

 private:
  std::unique_ptr<BrowserRuntime> runtime_;
};
