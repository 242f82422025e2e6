/*
 * Turns a slot's up to three premium texts into one number and writes it, with the vehicle, into
 * the insurer table row found by id. slot_premium cleans and parses the texts, and choose_premium
 * picks the value. wstaw_kwota_oc hands the result to the ResultsView and clears the tab's
 * in-progress icon. write_premium_row and write_vehicle_row look the row up by id rather than
 * using the table's current row.
 */
#include "portal/run/premiums.h"

#include "data/memtable/memtable.h"
#include "data/text_routines.h"
#include "portal/insurer_tabs.h"
#include "portal/slots/run_slot.h"

namespace portal {

namespace {

QString without_line_feeds(QString text) { return text.remove(QChar(u'\n')); }

// The first row of `ttu` whose `id` is `id`; -1 when none or the table is closed.
int row_of_insurer(const MemTable& ttu, int id) {
  if (!ttu.is_open()) return -1;
  for (int row = 0; row < ttu.row_count(); ++row) {
    if (!ttu.is_null(row, u"id") && ttu.integer(row, u"id") == id) return row;
  }
  return -1;
}

}  // namespace

double choose_premium(double a, double b, double c) {
  double p = a;
  // Each later text is compared with the value already chosen. a=500, b=450, c=0 gives 450; a=500,
  // b=600, c=480 gives 480.
  if (b > 0 && b < p) p = b;
  if (c > 0 && c < p) p = c;
  return p;
}

std::optional<double> slot_premium(const QString& kwota_oc, const QString& kwota2_oc, const QString& kwota3_oc,
                                   const QString& ozn) {
  if (kwota_oc.isEmpty()) return std::nullopt;
  QString first = without_line_feeds(kwota_oc);
  if (ozn == QLatin1String("Proama")) first = remove_spaces(first);  // its thousands come space-separated
  return choose_premium(parse_amount(first), parse_amount(without_line_feeds(kwota2_oc)),
                        parse_amount(without_line_feeds(kwota3_oc)));
}

std::optional<double> slot_premium(const aa_rec& slot) {
  return slot_premium(slot.kwota_oc, slot.kwota2_oc, slot.kwota3_oc, slot.ozn);
}

bool wstaw_kwota_oc(SlotTable& table, int n, InsurerTabs& tabs, ResultsView& view) {
  if (n < 1 || n > kMaxSlots) return false;
  const aa_rec& slot = table.aa[n];
  const std::optional<double> premium = slot_premium(slot);
  if (!premium) return false;  // no first premium: the row keeps its value, the tab its icon
  const bool written = view.write_result(slot.id, *premium, slot.pojazd);
  // The icon is cleared whenever a premium existed, even if the table had no row for the id and
  // nothing was written.
  tabs.set_tab_in_progress(slot.id, false);
  return written;
}

bool write_premium_row(MemTable& ttu, int id, double oc, const QString& pojazd) {
  const int row = row_of_insurer(ttu, id);
  if (row < 0) return false;
  ttu.set_value(row, u"oc", oc);
  ttu.set_value(row, u"pojazd", pojazd);
  return true;
}

bool write_vehicle_row(MemTable& ttu, int id, const QString& pojazd) {
  const int row = row_of_insurer(ttu, id);
  if (row < 0) return false;
  ttu.set_value(row, u"pojazd", pojazd);
  return true;
}

}  // namespace portal
