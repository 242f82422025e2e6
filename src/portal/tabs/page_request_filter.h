#pragma once
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace portal {

// Portal pages may fetch only web addresses: http, https, data and blob. The
// program's own resources (qrc:), local files and every other scheme stay out
// of their reach, whatever a page or a frame in it asks for.
bool page_request_allowed(const QUrl& url);

// Refuses every request of the profile's pages that page_request_allowed
// does not allow.
class PageRequestFilter : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace portal
