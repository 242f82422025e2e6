#pragma once
#include <QString>

namespace platform {
struct Installation;
}

namespace services {

// The installer's name in the program folder. While it is fetched and until
// it is verified it goes by this name with an ending of its own (see
// installer_download.h).
inline constexpr char kInstallerFileName[] = "setup_akt.exe";
// Next to the installer the site serves its detached signature, at the
// installer's address with this ending.
inline constexpr char kSignatureSuffix[] = ".sig";
// The largest installer fetched. A real one is tens of megabytes; the file
// goes to disk and its check reads it a piece at a time, so the bound is not
// about memory but about the program folder's disk: twice the largest
// installer anyone could mean, and a site that sends without end stops here.
inline constexpr qint64 kMaxInstallerBytes = 2LL * 1024 * 1024 * 1024;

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
  // The download gives up when fewer than `download_floor_bytes` arrive in
  // any span of `download_floor_window_ms`: 64 KiB in 30 s is about 2 KiB/s,
  // slower than any line an agent works on, and a site trickling a byte now
  // and then, or falling silent between bursts, is let go within half a
  // minute of its silence.
  qint64 download_floor_bytes = 64 * 1024;
  int download_floor_window_ms = 30000;
  // An upper bound for the whole download and its check, however fast the
  // bytes trickle: the agent waits behind the download dialog meanwhile.
  int download_timeout_ms = 10 * 60 * 1000;
  qint64 max_installer_bytes = kMaxInstallerBytes;

  // The installation's "update_site_host", "update_public_key" and "product_web_site".
  static UpdateSettings from_installation(const platform::Installation& installation);
};

// The warning when no verified installer could be fetched or started.
QString update_failed_text(const QString& product_web_site);

}  // namespace services
