#include "portal/tabs/page_request_filter.h"

#include <QLoggingCategory>

namespace portal {

namespace {
Q_LOGGING_CATEGORY(lcRequests, "velmaro.pages", QtInfoMsg)
}  // namespace

// Web sockets are the portals' own traffic like http and https: a portal's
// calculator may talk to its server over one, and they reach nothing of ours.
bool page_request_allowed(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  for (const char* allowed : {"http", "https", "data", "blob", "ws", "wss"}) {
    if (scheme == QLatin1String(allowed)) return true;
  }
  return false;
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (page_request_allowed(info.requestUrl())) return;
  qCDebug(lcRequests) << "request refused, scheme:" << info.requestUrl().scheme();
  info.block(true);
}

}  // namespace portal
