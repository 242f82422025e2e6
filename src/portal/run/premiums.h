#pragma once
#include <QString>
#include <optional>

#include "data/memtable/memtable_fwd.h"

struct SlotTable;
struct aa_rec;

// Writing an insurer's premium into the insurer grid once its script has
// read it. A portal may offer up to three variants of the liability premium;
// the first is shown unless the second or third is positive and lower.
namespace portal {

class InsurerTabs;

// What the results need from the window besides the tabs: the insurer table
// and the cursor. The program gives the real one; tests a fake.
class ResultsView {
 public:
  virtual ~ResultsView() = default;
  // Insurer `id`'s row of the insurer table gets `oc` and `pojazd` (the grid
  // re-sorts). False when the table has no row for `id`: nothing is written.
  virtual bool write_result(int id, double oc, const QString& pojazd) = 0;
  // The hourglass while a refresh waits for its answers.
  virtual void set_wait_cursor(bool on) = 0;
};

// p := a; a positive b below p replaces it, then a positive c below p.
// A first premium of 0 or below is therefore never replaced.
double choose_premium(double a, double b, double c);

// The premium to show for the three premium texts of a slot; nullopt when
// the first text is empty (no result to write). Line feeds are dropped from
// all three texts (a carriage return still ends the number), blanks from the
// first one for "Proama", then each text is read with parse_amount.
std::optional<double> slot_premium(const QString& kwota_oc, const QString& kwota2_oc, const QString& kwota3_oc,
                                   const QString& ozn);
std::optional<double> slot_premium(const aa_rec& slot);

// Slot `n`'s result into the insurer table (`wstaw_kwota_oc`): its premium
// and vehicle into the row of its insurer, and the tab's in-progress icon
// cleared. Nothing happens for a slot outside 1..29 or without a first
// premium text. Returns whether a row was written.
bool wstaw_kwota_oc(SlotTable& table, int n, InsurerTabs& tabs, ResultsView& view);

// `oc` and `pojazd` into the first row of `ttu` whose `id` is `id`. False
// (and nothing written) when no row has that id or the table is closed:
// writing into whatever row is current would give another insurer the premium.
bool write_premium_row(MemTable& ttu, int id, double oc, const QString& pojazd);

// Only `pojazd` into that row (a vehicle chosen after the script went on);
// its premium stays. False when no row has that id or the table is closed.
bool write_vehicle_row(MemTable& ttu, int id, const QString& pojazd);

}  // namespace portal
