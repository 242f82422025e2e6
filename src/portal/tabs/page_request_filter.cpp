#include "portal/tabs/page_request_filter.h"

#include <QLoggingCategory>

namespace portal {

namespace {
Q_LOGGING_CATEGORY(lcRequests, "velmaro.pages", QtInfoMsg)
}  // namespace

bool page_request_allowed(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("data") ||
         scheme == QLatin1String("blob");
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (page_request_allowed(info.requestUrl())) return;
  qCDebug(lcRequests) << "request refused, scheme:" << info.requestUrl().scheme();
  info.block(true);
}

}  // namespace portal
