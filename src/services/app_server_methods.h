#pragma once
#include <QDate>
#include <QString>

#include "services/app_server_client.h"

// The application server's methods as the program calls them: names,
// parameters in the order the server reads them, and the failure texts the
// agent sees.
namespace services {

inline constexpr const char* kFaktMethod = "fakt";
inline constexpr const char* kNipMethod = "nip";
inline constexpr const char* kAztecUmowaMethod = "aztec_umowa";

inline constexpr const char* kInvoicesFailureText = "Nie udało się połączyć z serwerem";
inline constexpr const char* kScannerFailureText = "Nie udało się połączyć z serwerem Quilby";

// The agency's invoices: "nr" = the customer number, "p" = "M".
QueryParams fakt_params(const QString& customer_nr);
// The agency's tax number: "nr" = the customer number.
QueryParams nip_params(const QString& customer_nr);
// The agency accepted the scanner service's terms: "nr", "data" (yyyy-mm-dd),
// "email" (the data controller's address as typed), "user" (the signed-in
// user's display name).
QueryParams aztec_umowa_params(const QString& customer_nr, const QDate& day, const QString& email,
                               const QString& user);

}  // namespace services
