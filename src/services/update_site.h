#pragma once
#include <QString>

#include "platform/http_client.h"
#include "services/update_settings.h"
#include "services/update_version.h"

namespace services {

inline constexpr char kVersionPagePath[] = "/news_velmaro.php";
inline constexpr char kDescriptionPagePath[] = "/news_velmaro_opis.php";
// The longest pages read: a version and an address, and a change list of a
// few screens. A longer page fails like a page that does not answer.
inline constexpr qint64 kMaxVersionPageBytes = 64 * 1024;
inline constexpr qint64 kMaxDescriptionPageBytes = 1024 * 1024;

// The two pages of the update site. Both are asked with the current major
// version; both answer in Windows-1250. A page that fails in any way reads as
// "no news": the agent is not told, the program simply goes on.
class UpdateSite {
 public:
  // `cancel`, when raised, abandons a page being fetched.
  UpdateSite(platform::HttpClient& http, UpdateSettings settings, platform::CancelFlag cancel = {});

  // The offered version and the installer's address; "0" and no address when
  // the page cannot be read or answers with a status of 300 or more
  // (redirects are not followed, so a moved page offers nothing).
  VersionPage fetch_version_page(int current_major);
  // The change list as an HTML fragment; empty when the page fails.
  QString pobierz_opis_aktualizacji(int current_major);

 private:
  // The body of a page that answered below 300, decoded; nothing otherwise.
  std::optional<QString> fetch_page(const char* path, int current_major, qint64 max_bytes);

  platform::HttpClient& http_;
  UpdateSettings settings_;
  platform::CancelFlag cancel_;
};

}  // namespace services
