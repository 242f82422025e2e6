#pragma once
#include <QString>

#include "data/memtable/memtable_fwd.h"

namespace store {
struct QueryResult;
}

namespace services {

class AppServerClient;

// Columns of the invoice reply that the list and the view read. The reply
// may carry more; they are kept and not shown.
inline constexpr const char* kInvoiceNumberColumn = "numer";
inline constexpr const char* kInvoiceIssuedColumn = "data_sprze";
inline constexpr const char* kInvoiceDueColumn = "data_platnosci";
inline constexpr const char* kInvoiceAmountColumn = "brutto";
inline constexpr const char* kInvoicePaidColumn = "zapl";
inline constexpr const char* kInvoiceDocumentColumn = "dok";

// Rebuilds `tt` from the server's table by the rules of the stores' query
// tables (bind_to_kb), "dok" being the column that becomes a memo. Leaves
// `tt` untouched and returns false when the table has no column.
bool load_invoice_table(const store::QueryResult& table, MemTable& tt);

// Asks the server for the agency's invoices ("fakt") and loads them into
// `tt`. A server that cannot be reached has told the agent so, and so has a
// reply that gives no table (too large, nested too deep, or not a table at
// all); only a reply that is an empty table leaves the list empty without a
// word. Returns true when `tt` got a table.
bool fetch_invoices(AppServerClient& server, const QString& customer_nr, MemTable& tt);

}  // namespace services
