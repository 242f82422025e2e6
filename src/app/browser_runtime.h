#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "portal/run/browser_cookies.h"

class QWebEngineProfile;

// Chromium's process-wide settings; they only take effect before QApplication
// exists, so the program entry calls this first. Polish UI locale, Chromium's
// own logging off, GPU contexts shared with Qt. The sandbox stays on, except in
// a process running as root, where Chromium refuses to start with it; that case
// is said on stderr. `extra_chromium_flags` is for the test harness only.
void configure_browser_environment(const QStringList& extra_chromium_flags = {});

// The program's one browser profile, created after QApplication. Its cache and
// storage live under "cef" in the program folder; cookies are kept in memory
// only, and cookies and the HTTP cache of an earlier run are gone at start.
// Every page of the profile gets the page-bridge script and the program's own
// input counter. Pages must be deleted
// before this object (Chromium wants pages to die before their profile).
class BrowserRuntime : public QObject, public portal::BrowserCookies {
  Q_OBJECT
 public:
  explicit BrowserRuntime(const QString& program_dir, QObject* parent = nullptr);
  ~BrowserRuntime() override;

  QWebEngineProfile* profile() const { return profile_; }

  // Deletes every cookie of the profile (asynchronous inside Chromium; it is
  // issued before any load that follows it).
  void delete_all_cookies() override;

  static QString cache_folder(const QString& program_dir);    // <dir>/cef/cache
  static QString storage_folder(const QString& program_dir);  // <dir>/cef/User Data

 signals:
  // Emitted once, from the event loop after construction: the profile is usable.
  void context_ready();

 private:
  QWebEngineProfile* profile_ = nullptr;
};
