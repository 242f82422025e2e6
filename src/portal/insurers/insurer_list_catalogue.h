#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The insurer catalogue "serwery.db" built from readable sources: one folder
// per insurer holding its definition ("definicja.ini", section [TU]: nazwa,
// adres, widoczne, wait, Slownik_poj, Wymagane, Uwagi, oc, pojazd), its
// page-action script ("script.txt"), its parameter text ("params.txt") and
// its logo ("logo.png"; the demo build tool draws one from the name when absent). Used by the demo
// catalogue's build tool and by the tests.
namespace portal {

inline constexpr const char* kDefinitionFile = "definicja.ini";
inline constexpr const char* kDefinitionSection = "TU";
inline constexpr const char* kScriptFile = "script.txt";
inline constexpr const char* kParamsFile = "params.txt";
inline constexpr const char* kLogoFile = "logo.png";

struct CatalogueEntry {
  QString nazwa;
  QString adres;
  QByteArray logo;
  QString Uwagi;
  QString Sek;
  bool widoczne = true;
  double wait = 0;
  QString Slownik_poj;
  QString Wymagane;
  double oc = 0;
  QString pojazd;
  QString Params;
};

// Line ends as the scripts are stored: every line break (CR LF, LF or CR)
// becomes CR LF; line breaks at the end are dropped.
QString to_crlf(const QString& text);

// `relative` put under `base_url` ("http://127.0.0.1:8765" + "warta/" ...);
// an address that already has a scheme is kept as it is.
QString portal_address(const QString& base_url, const QString& relative);

// One insurer folder; nullopt with `error` set when its definition is missing
// or has no name, or a number cannot be read.
std::optional<CatalogueEntry> read_catalogue_folder(const QString& folder, const QString& base_url, QString* error);

// Every insurer folder below `catalogue_dir` (in name order; folders without
// a definition are skipped), or nullopt with `error`.
std::optional<std::vector<CatalogueEntry>> read_catalogue(const QString& catalogue_dir, const QString& base_url,
                                                          QString* error);

// Writes `entries` as a new catalogue file at `out_path` (plain, with the
// user tables), replacing an existing one only once the new one is complete.
bool write_catalogue(const std::vector<CatalogueEntry>& entries, const QString& out_path, QString* error);

}  // namespace portal
