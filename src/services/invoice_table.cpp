#include "services/invoice_table.h"

#include "data/bind_to_kb.h"
#include "data/memtable/memtable.h"
#include "data/store/query_result.h"
#include "services/app_server_client.h"
#include "services/app_server_methods.h"
#include "services/json_table.h"

namespace services {

bool load_invoice_table(const store::QueryResult& table, MemTable& tt) {
  if (table.columns.isEmpty()) return false;
  quote::load_query_result(table, tt, QString::fromLatin1(kInvoiceDocumentColumn));
  return true;
}

bool fetch_invoices(AppServerClient& server, const QString& customer_nr, MemTable& tt) {
  ServerReply reply = server.wywolaj_serwer(QString::fromLatin1(kFaktMethod), fakt_params(customer_nr),
                                            QString::fromUtf8(kInvoicesFailureText));
  if (!reply.reachable) return false;
  const QByteArray json = reply.reply.toUtf8();
  reply.reply.clear();  // the text is twice the reply's size: not kept while the table is built
  const std::optional<store::QueryResult> table = parse_json_table(json);
  if (!table) {
    // Whatever the reason (too large, nested too deep, no table at all),
    // the agency's invoices are not in it: an empty list would say there
    // are none, so the call counts as failed, as the agent is told.
    server.feedback().show_failure(QString::fromUtf8(kInvoicesFailureText));
    return false;
  }
  return load_invoice_table(*table, tt);
}

}  // namespace services
