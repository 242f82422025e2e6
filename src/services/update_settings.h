#pragma once
#include <QString>

namespace platform {
struct Installation;
}

namespace services {

// The installer's name in the program folder.
inline constexpr char kInstallerFileName[] = "setup_akt.exe";
// Next to the installer the site serves its detached signature, at the
// installer's address with this ending.
inline constexpr char kSignatureSuffix[] = ".sig";

// Where the update pages are, whose key signs the installers, and how long
// each step may take. The check runs right after the main window appears, so
// the pages get short limits: a dead site must not hold the new window.
struct UpdateSettings {
  QString site_host;          // "host" or "host:port"; plain HTTP
  QString public_key_base64;  // Ed25519: the 32-byte key, or its DER form as "openssl pkey -pubout" gives
  QString product_web_site;   // named in the warning
  int page_connect_timeout_ms = 5000;
  int page_timeout_ms = 15000;
  int download_connect_timeout_ms = 20000;
  // The download gives up when no byte arrives for this long.
  int download_stall_timeout_ms = 15000;
  // An upper bound for the whole download, however slowly it trickles.
  int download_timeout_ms = 60 * 60 * 1000;

  // The installation's "update_site_host", "update_public_key" and "product_web_site".
  static UpdateSettings from_installation(const platform::Installation& installation);
};

// The warning when no verified installer could be fetched or started.
QString update_failed_text(const QString& product_web_site);

}  // namespace services
