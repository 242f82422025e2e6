#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal whose vehicle search is a row of selects, each
// found by its "ng-model" attribute (the insurer's parameters play no part),
// followed by a scrolling table of vehicles with a radio input per row. A
// choice sets the select's index and fires its change event. Order: vehicle
// category, production year, make, model, fuel, vehicle row. The script runs
// on from the first model choice; the row and the description follow when
// the table arrives.
namespace matching {

namespace ergohestia {
inline constexpr char kNgModel[] = "ng-model";
inline constexpr char kCategory[] = "tplData.euSearchHelper.dependencySelects.category";
inline constexpr char kYear[] = "tplData.euSearchHelper.productionYear";
inline constexpr char kMake[] = "tplData.euSearchHelper.dependencySelects.mark";
inline constexpr char kModel[] = "tplData.euSearchHelper.dependencySelects.model";
inline constexpr char kFuel[] = "tplData.euSearchHelper.dependencySelects.fuel";
inline constexpr char kRows[] = "[ng-repeat=\"(key, vehicle) in tplData.euSearchHelper.vehicles\"]";
inline constexpr char kTableScroller[] = ".scrolling-table-wrapper > div:nth-child(1)";
}  // namespace ergohestia

// The first entry 1..count whose text is `text` exactly; 0 when none.
template <typename List>
int entry_with_text(const List& list, int count, const QString& text, int from = 1) {
  for (int i = from; i <= count; ++i) {
    if (list[i].n == text) return i;
  }
  return 0;
}

// The fuel entry to select: from the second entry on, the first whose text
// is the portal's name of the quote's fuel; only in a list of more than two
// entries (a placeholder and one fuel leave nothing to choose). 0 when none.
int pick_ergohestia_fuel(const aa_rec& slot, const QString& paliwo);

// A vehicle row's cells "c2#c3#...#": the name (field 3), capacity (5),
// power (6) and seats (9).
struct ErgoHestiaRow {
  QString name;
  QString capacity;
  QString power;
  QString seats;
};
ErgoHestiaRow ergohestia_row(const QString& text);

// The row to take: the first that fits power, capacity and seats; else power
// and capacity. 0 when none does.
int pick_ergohestia_row(const aa_rec& slot, const VehicleQuote& quote);

class ErgoHestiaMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const ErgoHestiaMatcher& instance();
};

}  // namespace matching
