#pragma once
#include <memory>

class TMainForm;

// The embedded browser's part of start-up: settings that must precede the
// application object, the runtime started after it, and the hand-over to the
// main window once the user has signed in.

// Before QApplication exists.
void prepare_browser_process();

class BrowserSession {
 public:
  virtual ~BrowserSession() = default;
  // Connects the runtime to the main window (tab host, bridge, close protocol).
  virtual void attach(TMainForm& window) = 0;
};

// After QApplication exists; nullptr when the runtime cannot start (the
// program then ends).
std::unique_ptr<BrowserSession> start_browser_session();
