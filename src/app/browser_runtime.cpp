#include "app/browser_runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <cstdio>
#include <unistd.h>

#include "platform/app_paths.h"
#include "platform/private_folder.h"
#include "portal/tabs/bridge_script.h"
#include "portal/tabs/page_request_filter.h"
#include "portal/tabs/input_state_script.h"

namespace {
// The profile's storage name; its folders are set explicitly below.
const char kProfileName[] = "velmaro";
// Below the program folder; both are made owner-only.
const char kCacheFolder[] = "cef/cache";
const char kStorageFolder[] = "cef/User Data";
}  // namespace

void configure_browser_environment(const QStringList& extra_chromium_flags) {
  QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                          .split(' ', Qt::SkipEmptyParts);
  const QStringList ours = QStringList{"--lang=pl", "--disable-logging", "--log-level=3"} + extra_chromium_flags;
  for (const QString& flag : ours) {
    if (!flags.contains(flag)) flags << flag;
  }
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' ').toLocal8Bit());

  if (::geteuid() == 0) {
    std::fprintf(stderr, "Velmaro: running as root, Chromium's sandbox is switched off\n");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString BrowserRuntime::cache_folder(const QString& program_dir) {
  return platform::join_path(program_dir, QString::fromLatin1(kCacheFolder));
}

QString BrowserRuntime::storage_folder(const QString& program_dir) {
  return platform::join_path(program_dir, QString::fromLatin1(kStorageFolder));
}

BrowserRuntime::BrowserRuntime(const QString& program_dir, QObject* parent) : QObject(parent) {
  // Qt's own report of Chromium's start-up parameters is noise for an agent.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  // The HTTP cache of the last run goes before Chromium opens it: clearing it
  // through the profile is asynchronous and could race the first loads.
  const QString cache = cache_folder(program_dir);
  QDir(cache).removeRecursively();
  platform::make_private_folder(program_dir, QString::fromLatin1(kCacheFolder));
  platform::make_private_folder(program_dir, QString::fromLatin1(kStorageFolder));

  profile_ = new QWebEngineProfile(QString::fromLatin1(kProfileName), this);
  profile_->setCachePath(cache);
  profile_->setPersistentStoragePath(storage_folder(program_dir));
  // Cookies live in memory only, so none survives the run; the deletion below
  // covers anything Chromium might still have loaded from the storage folder.
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile_->setHttpAcceptLanguage(QStringLiteral("pl"));
  profile_->cookieStore()->deleteAllCookies();
  // Qt would hand links with unknown schemes (smb:, custom handlers) to the
  // desktop on a click; no page may start programs outside the browser.
  profile_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  // Nor may a page read the program's own resources or local files.
  profile_->setUrlRequestInterceptor(new portal::PageRequestFilter(this));
  profile_->scripts()->insert(portal::bridge_script());
  profile_->scripts()->insert(portal::input_state_script());

  QMetaObject::invokeMethod(this, &BrowserRuntime::context_ready, Qt::QueuedConnection);
}

BrowserRuntime::~BrowserRuntime() {
  delete profile_;
  profile_ = nullptr;
}

void BrowserRuntime::delete_all_cookies() {
  if (profile_) profile_->cookieStore()->deleteAllCookies();
}
