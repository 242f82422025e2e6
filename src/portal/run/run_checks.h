#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "data/memtable/memtable_fwd.h"

// The checks a quote run makes before it closes anything: the quote data
// each selected insurer requires, the start date, and the doors and mileage
// of a passenger car. Plain functions over the insurer table `ttu` and the
// quote record `tt`, so every rule can be tried without a window.
namespace portal {

inline constexpr const char* kMissingDataHeader = "Brak danych: ";
inline constexpr const char* kPastStartDateText = "Data początku okresu ubezpieczenia jest mniejsza niż aktualna data";
inline constexpr const char* kNoDoorsText = "Wprowadź liczbę drzwi pojazdu!";
inline constexpr const char* kNoMileageText = "Wprowadź przebieg pojazdu!";
inline constexpr const char* kNoInsurerText =
    "Zaznacz przynajmniej jedno TU, dla którego ma być przeprowadzona kalkulacja.";
inline constexpr const char* kTooManyInsurersText = "W jednym obliczeniu może brać udział najwyżej 29 TU.";

// The vehicle kind whose doors and mileage must be given.
inline constexpr int kPassengerCar = 1;

// The field names of a `wymagane` text: split at "|", blanks around each name
// removed, empty names left out.
QStringList required_fields(const QString& wymagane);

// Whether the quote lacks column `name`: a text that is empty, an integer or
// a float that is 0, a date below 100 days (null reads as empty or 0).
// Memo, Boolean and picture columns never count as missing; neither does a
// name that is no column of the quote.
bool field_missing(const MemTable& tt, const QString& name);

// Whether row `row` of `ttu` takes part in a run: ticked, and a definition of
// the catalogue (an id). The default rows of an empty catalogue have no id.
bool takes_part(const MemTable& ttu, int row);
// How many rows take part.
int participant_count(const MemTable& ttu);

// Every selected insurer's missing fields, one line each: " - " + caption of
// the field in the quote grid + " [" + insurer name + "]", lines joined by
// CR LF in the order of `ttu` and, within an insurer, of its `wymagane`. No
// line break after the last line; empty when nothing is missing.
QString missing_data_report(const MemTable& ttu, const MemTable& tt);
// The warning text for a non-empty report.
QString missing_data_message(const QString& report);

// The first refusal of the quote itself, in this order: a start date before
// `today` (a day serial; an empty date counts as before), a passenger car
// without doors, a passenger car without mileage. nullopt when it passes.
std::optional<QString> quote_refusal(const MemTable& tt, double today);

// The previous run's results go: `oc` 0 and `pojazd` empty on every row,
// shown to the grid as one change.
void clear_results(MemTable& ttu);

}  // namespace portal
