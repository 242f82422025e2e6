/*
 * Holds the quote grid's rows as static data and finds rows by the quote-record column they edit.
 * A lookup scans the rows in display order, skips headings and compares names without ASCII case,
 * so the first matching row wins. field_caption builds on that lookup.
 */
#include "quote/quote_grid_rows.h"

#include "data/text_routines.h"

namespace quote {

using K = EditorKind;

// Each entry gives, in order: name, caption, column, editor, hidden and posts_at_once. The mileage
// row edits column "przebieg2", so a lookup of "przebieg" finds nothing.
const std::array<QuoteGridRow, kQuoteGridRowCount> kQuoteGridRows = {{
    {"grupa_ubezp", "Ubezpieczający", "", K::Category, false, false},
    {"v_nazwisko", "Nazwisko/nazwa", "nazwisko", K::Text, false, false},
    {"v_imie", "Imię", "imie", K::Text, false, false},
    {"v_kod", "Kod pocztowy", "kod", K::Text, false, false},
    {"v_miasto", "Miejscowość", "miasto", K::Text, false, false},
    {"v_pesel", "PESEL", "pesel", K::Text, false, false},
    {"v_data_pj", "Data wydania prawa jazdy", "data_pj", K::Date, false, true},
    {"v_data_od", "Data pocz. okresu ubezp.", "data_od", K::Date, false, true},
    {"v_lata_oc", "Liczba pełnych lat OC", "lata_oc", K::Spin, true, true},
    {"v_szkody_oc", "Liczba szkód OC", "szkody_oc", K::Spin, true, true},
    {"v_szkody_oc1", "Liczba szkód OC w ostatnim roku", "szkody_oc1", K::Spin, true, true},
    {"grupa_pojazd", "Pojazd", "", K::Category, false, false},
    {"v_rodzaj_poj", "Rodzaj pojazdu", "rodzaj_poj", K::VehicleKind, false, true},
    {"v_nr_rej", "Numer rejestracyjny", "nr_rej", K::UpperText, false, false},
    {"v_marka", "Marka", "marka", K::Text, false, false},
    {"v_model", "Model", "model", K::Text, false, false},
    {"v_rok_prod", "Rok produkcji", "rok_prod", K::Spin, false, true},
    {"v_data1_rej", "Data pierwszej rejestracji", "data1_rej", K::Date, false, true},
    {"v_paliwo", "Rodzaj paliwa", "paliwo", K::Fuel, false, true},
    {"v_pojemnosc", "Pojemność [cm3]", "pojemnosc", K::Spin, false, true},
    {"v_drzwi", "Liczba drzwi", "drzwi", K::Spin, false, true},
    {"v_liczba_miejsc", "Liczba miejsc", "liczba_miejsc", K::Spin, false, true},
    {"v_mockw", "Moc [kW]", "mockw", K::Calc, false, true},
    {"v_mockm", "Moc [KM]", "mockm", K::Calc, false, true},
    {"v_wersja", "Wersja", "wersja", K::Text, true, false},
    {"v_vin", "Nr nadwozia (VIN)", "vin", K::UpperText, false, false},
    {"v_przebieg", "Przebieg [km]", "przebieg2", K::Spin, false, true},
    {"v_zzagranicy", "Pojazd sprowadzony z zagranicy", "zzagranicy", K::YesNo, false, true},
    {"v_kier_prawa", "Kierownica po prawej stronie", "kier_prawa", K::YesNo, false, true},
    {"v_data_badan", "Data następnych badań technicznych", "data_badan", K::Date, false, true},
}};

int quote_grid_row_of_column(QStringView column) {
  // Empty input returns -1 at once; headings, the only rows with an empty column, are skipped in
  // the loop anyway.
  if (column.isEmpty()) return -1;
  for (int i = 0; i < kQuoteGridRowCount; ++i) {
    const QuoteGridRow& row = kQuoteGridRows[static_cast<size_t>(i)];
    // For example, "MOCKW" matches "mockw" and returns 22, the "Moc [kW]" row.
    if (!row.is_category() && equal_ignoring_ascii_case(column, row.column_name())) return i;
  }
  return -1;
}

QString field_caption(QStringView column) {
  const int i = quote_grid_row_of_column(column);
  return i < 0 ? QString() : kQuoteGridRows[i].caption_text();
}

}  // namespace quote
