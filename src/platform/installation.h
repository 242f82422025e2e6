#pragma once
#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace platform {

// Values that belong to one installation and must not be built into the
// program: store keys, the initial administrator's password hash, the
// agency's identity, service hosts. They live in "instalacja.ini" in the
// program folder, section "Instalacja", readable by its owner only.
struct Installation {
  QString quote_store_key;
  QString options_store_key;
  QString logins_store_key;
  QString admin_password_hash;
  QString customer_number;
  std::array<QString, 3> agency_lines;
  // Every key of the section, for settings read where they are used (service
  // hosts, scanner masks). Keys are lower-cased.
  QMap<QString, QString> values;

  QString value(const QString& key, const QString& def = {}) const;
};

inline constexpr const char* kInstallationFileName = "instalacja.ini";

// Optional keys of the section, read through Installation::value():
//   default_portal_address  the agent portal address given to the two rows the
//                           insurer grid shows when the catalogue has no
//                           visible insurer (empty: those rows load nothing)
//   app_server_host         the application server, "host" or "host:port"
//   app_server_ca_file      one extra certificate authority to trust for it
//   scanner_service_host    the phone scanner service, "host" or "host:port"
//   scan_request_mask       the scanner codec's one-byte masks, as numbers
//   scan_reply_mask         (0..255, decimal or 0x hex)
//   update_site_host        the update pages, "host" or "host:port"
//   update_public_key       the key (base64) that signs the offered installers
//   terms_site_host         the scanner terms documents
//   product_web_site        the product's web site named in update warnings
// A feature whose host is not set says so when used and does nothing else.
inline constexpr const char* kDefaultPortalAddressKey = "default_portal_address";
inline constexpr const char* kAppServerHostKey = "app_server_host";
inline constexpr const char* kAppServerCaFileKey = "app_server_ca_file";
inline constexpr const char* kScannerServiceHostKey = "scanner_service_host";
inline constexpr const char* kScanRequestMaskKey = "scan_request_mask";
inline constexpr const char* kScanReplyMaskKey = "scan_reply_mask";
inline constexpr const char* kUpdateSiteHostKey = "update_site_host";
inline constexpr const char* kUpdatePublicKeyKey = "update_public_key";
inline constexpr const char* kTermsSiteHostKey = "terms_site_host";
inline constexpr const char* kProductWebSiteKey = "product_web_site";
inline constexpr const char* kInstallationSection = "Instalacja";

// A password hash as the users store keeps it: 64 hexadecimal digits.
bool is_password_hash(const QString& text);

// Reads and checks the installation file. On failure returns nullopt and puts
// the program's Polish message for the agent into `error`.
std::optional<Installation> load_installation(const QString& path, QString* error);

// The installation in force for this run (empty values until set at start).
const Installation& installation();
void set_installation(const Installation& inst);

}  // namespace platform
