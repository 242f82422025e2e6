/*
 * Fetches the update site's version page and description page over plain HTTP. Both go through one
 * private fetch. That fetch builds the address with the current major version as the "ver" query
 * value, applies the short page limits, the size bound and the shared cancel flag, and turns any
 * failure into nothing. The version page is then parsed, and the description is returned as text.
 */
#include "services/update_site.h"

#include "data/text_routines.h"
#include "platform/http_client.h"

namespace services {

UpdateSite::UpdateSite(platform::HttpClient& http, UpdateSettings settings, platform::CancelFlag cancel)
    : http_(http), settings_(std::move(settings)), cancel_(std::move(cancel)) {}

std::optional<QString> UpdateSite::fetch_page(const char* path, int current_major, qint64 max_bytes) {
  platform::HttpRequest request;
  request.url = platform::service_url(QStringLiteral("http"), settings_.site_host, QString::fromLatin1(path),
                                      {{QStringLiteral("ver"), QString::number(current_major)}});
  // An address that service_url could not build ends the fetch before any request is sent, the
  // same as a failed page.
  if (request.url.isEmpty()) return std::nullopt;
  request.connect_timeout_ms = settings_.page_connect_timeout_ms;
  request.total_timeout_ms = settings_.page_timeout_ms;
  request.max_body_bytes = max_bytes;
  request.cancel = cancel_;
  const platform::HttpReply reply = http_.send(request);
  // A reply that did not complete, or whose status falls outside 200 to 299, counts as no page at
  // all.
  if (!reply.completed || reply.status < 200 || reply.status >= 300) return std::nullopt;
  return stream_to_text(reply.body);
}

VersionPage UpdateSite::fetch_version_page(int current_major) {
  const std::optional<QString> body = fetch_page(kVersionPagePath, current_major, kMaxVersionPageBytes);
  // A failed fetch yields the default VersionPage, which offers "0" with no link.
  return body ? parse_version_page(*body) : VersionPage{};
}

QString UpdateSite::pobierz_opis_aktualizacji(int current_major) {
  // An empty text stands for a failed page, so an empty description from a working site looks the
  // same to the caller.
  return fetch_page(kDescriptionPagePath, current_major, kMaxDescriptionPageBytes).value_or(QString());
}

}  // namespace services
