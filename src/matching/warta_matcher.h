#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal whose vehicle lists are searchable drop-downs
// with fixed element ids (make, production year, fuel, model, type). Items
// are read as their name and a CSS path to the item, and picked with the
// drop-down's search box. A make already filled in ends matching at once.
namespace matching {

// The fixed element ids of the portal's vehicle form.
namespace warta {
struct DropDown {
  const char* items;  // the item container
  const char* box;    // the search box
};
inline constexpr DropDown kMakes{"#calculation-vehicle-ie-make-select-wrapper",
                                 "#calculation-vehicle-ie-make-select-search"};
inline constexpr DropDown kYears{"#calculation-vehicle-ie-production-year-select-wrapper",
                                 "#calculation-vehicle-ie-production-year-select-search"};
inline constexpr DropDown kFuels{"#calculation-vehicle-ie-fuel-select-wrapper",
                                 "#calculation-vehicle-ie-fuel-select-search"};
inline constexpr DropDown kModels{"#calculation-vehicle-ie-model-select-wrapper",
                                  "#calculation-vehicle-ie-model-select-search"};
inline constexpr DropDown kTypes{"#calculation-vehicle-ie-type-select-wrapper",
                                 "#calculation-vehicle-ie-type-select-search"};
inline constexpr char kItem[] =
    "[ng-repeat=\"option in ctrl.options | filter:ctrl.selectModel.name:ctrl.searchFilter as optionsFiltered "
    "track by option.code\"]";
inline constexpr char kItemName[] = "data-option-name";
inline constexpr char kMakeSelect[] = "#calculation-vehicle-ie-make-select";
inline constexpr char kRegistrationPlaceAbroad[] = "#calculation-vehicle-first-registration-place-select-EX";
inline constexpr char kRegistrationPlaceHome[] = "#calculation-vehicle-first-registration-place-select-PL";
}  // namespace warta

// The make from `i_mar` on: the name equal to the quote's make (ASCII upper
// case) first, then a name that contains the make key. 0 when none.
int pick_warta_make(const aa_rec& slot, const QString& marka);

// A type name's capacity and power ("1.6 TDI j.: 1598 moc: 77 kW"): the
// word after "j.:" and the word after "moc:"; empty without the marker.
struct WartaTypeTokens {
  QString capacity;
  QString power;
};
WartaTypeTokens warta_type_tokens(const QString& name);
bool warta_type_fits(const QString& name, const VehicleQuote& quote);

class WartaMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const WartaMatcher& instance();
};

}  // namespace matching
