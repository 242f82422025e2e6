// The template variables: every variable, its insurer-specific forms, unset
// values, the capacity and door tables, and ages around a birthday.
#include <gtest/gtest.h>

#include "portal/slots/run_slot.h"
#include "portal/script/template_variables.h"
#include "support/quote_record_fixture.h"

namespace {

// A fixed clock returned by the rig's now, so ages, licence years and start times do not depend on
// the real date.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0, 0));

// Fills row 0 of an empty quote record with a value for each column the variables read, and slot 7
// for "Warta". Tests change tt, slot or now before calling z.
struct VariablesRig {
  VariablesRig() {
    tt.set_value(0, u"kod", "00-950");
    tt.set_value(0, u"miasto", QString::fromUtf8("Nowy Sącz"));
    tt.set_value(0, u"przebieg2", 123456);
    tt.set_value(0, u"rok_prod", 2015);
    test_support::set_date(tt, "data_od", QDate(2026, 3, 10));
    test_support::set_date(tt, "data1_rej", QDate(2015, 1, 20));
    test_support::set_date(tt, "data_pj", QDate(2020, 6, 15));
    test_support::set_date(tt, "data_badan", QDate(2026, 12, 1));
    test_support::set_date(tt, "data_wpr", QDate(2026, 3, 9));
    tt.set_value(0, u"pesel", test_support::pesel_for(QDate(2002, 7, 1)));
    tt.set_value(0, u"rodzaj_poj", 1);
    tt.set_value(0, u"pojemnosc", 1398);
    tt.set_value(0, u"drzwi", 4);
    tt.set_value(0, u"zzagranicy", false);
    tt.set_value(0, u"kier_prawa", false);
    tt.set_value(0, u"vin", "WVW123");
    tt.set_value(0, u"lata_oc", 3);
    tt.set_value(0, u"szkody_oc", 2);
    tt.set_value(0, u"szkody_oc1", 1);
    tt.set_value(0, u"mockw", 75.5);
    // reset comes before id and ozn so that these two values survive it.
    slot.reset();
    slot.id = 7;
    slot.ozn = QStringLiteral("Warta");
  }

  // Builds new Sources on every call. The login lambda counts reads and answers only id 7, with a
  // password holding both quote kinds. The vehicle kind is "OSOB-" plus the id, and now is the
  // rig's clock. ozn overwrites slot.ozn, so a later call without it goes back to "Warta".
  QString z(const QString& argument, const QString& ozn = QStringLiteral("Warta")) {
    slot.ozn = ozn;
    TemplateVariables::Sources sources;
    sources.tt = &tt;
    // The lambdas capture this, so the rig must outlive each call to z.
    sources.portal_login = [this](int id) {
      ++login_reads;
      return id == 7 ? PortalLogin{"agent.7", "h\"a'sło"} : PortalLogin{};
    };
    sources.vehicle_kind_value = [](int id) { return QStringLiteral("OSOB-%1").arg(id); };
    sources.now = [this] { return now; };
    return TemplateVariables(sources).z_bazy(argument, 7, slot);
  }

  MemTable tt = test_support::empty_quote_record();
  aa_rec slot;
  QDateTime now = kNow;
  int login_reads = 0;
};

// Insurer name, the argument as typed in a script, and the text z_bazy must return.
struct Case {
  const char* ozn;
  const char* argument;
  const char* expected;
};

class TemplateVariablesTable : public ::testing::TestWithParam<Case> {};

// Both sides go through fromUtf8 because some arguments and results hold Polish letters.
TEST_P(TemplateVariablesTable, GivesTheValue) {
  VariablesRig rig;
  const Case& c = GetParam();
  EXPECT_EQ(rig.z(QString::fromUtf8(c.argument), QString::fromUtf8(c.ozn)), QString::fromUtf8(c.expected))
      << c.ozn << " " << c.argument;
}

// From the rows: with data_od today, the start time is now plus twenty minutes (12:20). Without a
// format, %data_godz_od comes back as written. %miasto_spacja keeps the text before the first
// blank. ".0mm" and ".0dd" give the month and day less one (0 and 19 for 20 January). "dd/mm/yy"
// still prints dots. %miesiac_prawa_jazdy0 gives 5 for June. %mockw prints a decimal comma. %VIN
// works but %Login does not. A known column with no value (%nazwisko) gives "", while an unknown
// name is returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    EveryVariable, TemplateVariablesTable,
    ::testing::Values(
        Case{"Warta", "%login", "agent.7"}, Case{"Warta", "%password", "h\"a'sło"},
        Case{"Warta", "%data_od", "2026-03-10"},
        Case{"Warta", "%data_godz_od|dd.mm.yyyy hh:nn", "10.03.2026 12:20"},
        Case{"Warta", "%data_godz_od", "%data_godz_od"},
        Case{"Warta", "%kod5cyfr", "00950"}, Case{"Warta", "%miasto_spacja", "Nowy"},
        Case{"Warta", "%przebieg", "123456"}, Case{"Warta", "%rok_prod", "2015"},
        Case{"Warta", "%data1_rej", "2015-01-20"}, Case{"Warta", "%data1_rej.0mm", "0"},
        Case{"Warta", "%data1_rej.0dd", "19"}, Case{"Warta", "%data1_rej.yyyy", "2015"},
        Case{"Warta", "%data1_rej.dd/mm/yy", "20.01.15"},
        Case{"Warta", "%data1_rej.0mmm", "%data1_rej.0mmm"},  // a month name is no number
        Case{"Warta", "%data1_rej.0", "%data1_rej.0"},
        Case{"Warta", "%26lat", "TAK"}, Case{"Balcia", "%26lat", "2"},
        Case{"Warta", "%wiek", "%wiek"}, Case{"Concordia", "%wiek", "A15_WiekUyztkownika.1.Nazwa"},
        Case{"Warta", "%prawo_jazdy_lata", "5"}, Case{"Warta", "%data_badan", "2026-12-01"},
        Case{"Warta", "%data_pj", "2020-06-15"}, Case{"Warta", "%rok_prawa_jazdy", "2020"},
        Case{"Warta", "%rok_mc_prawa_jazdy", "2020-06"}, Case{"Warta", "%miesiac_prawa_jazdy0", "5"},
        Case{"Warta", "%rodzaj_poj", "OSOB-7"}, Case{"Warta", "%pojemnosc", "1398"},
        Case{"Warta", "%drzwi", "4"},
        Case{"Compensa", "%zzagranicy", "1"}, Case{"Concordia", "%zzagranicy", "A15_MiejsceZakupu.1.Nazwa"},
        Case{"Warta", "%zzagranicy", "%zzagranicy"},  // no column fallback for another insurer
        Case{"Balcia", "%kier_prawa", "0"}, Case{"Compensa", "%kier_prawa", "%kier_prawa"},
        Case{"Warta", "%lata_oc", "6"}, Case{"Warta", "%szkody_oc", "0"}, Case{"Warta", "%szkody_oc1", "0"},
        Case{"Warta", "%vin", "WVW123"}, Case{"Warta", "%VIN", "WVW123"},
        Case{"Warta", "%mockw", "75,5"}, Case{"Warta", "%data_wpr", "09.03.2026"},
        Case{"Warta", "%zzagranicy ", "%zzagranicy "},  // a trailing blank names no variable
        Case{"Warta", "%nazwisko", ""}, Case{"Warta", "%nieznane", "%nieznane"},
        Case{"Warta", "%", "%"}, Case{"Warta", "Kowalski", "Kowalski"}, Case{"Warta", "", ""},
        Case{"Warta", "%Login", "%Login"}));

// A slot's format_daty, in Qt letters (MM for month), replaces the ISO default for the plain date
// variables.
TEST(TemplateVariables, DateFormatOfTheSlotApplies) {
  VariablesRig rig;
  rig.slot.format_daty = QStringLiteral("dd.MM.yyyy");
  EXPECT_EQ(rig.z("%data_od"), "10.03.2026");
  EXPECT_EQ(rig.z("%data_pj"), "15.06.2020");
  EXPECT_EQ(rig.z("%data1_rej"), "20.01.2015");
}

// At 23:50:30, adding twenty minutes moves the start into 11 March at 00:10:30. The format may
// also follow a blank instead of "|". A start on a later day gives that day's midnight with no
// minutes added.
TEST(TemplateVariables, StartTimeIsNowPlusTwentyMinutesOnlyForAStartToday) {
  VariablesRig rig;
  rig.now = QDateTime(QDate(2026, 3, 10), QTime(23, 50, 30));
  EXPECT_EQ(rig.z("%data_godz_od dd.mm.yyyy hh:nn:ss"), "11.03.2026 00:10:30");
  test_support::set_date(rig.tt, "data_od", QDate(2026, 3, 15));
  EXPECT_EQ(rig.z("%data_godz_od|dd.mm.yyyy hh:nn"), "15.03.2026 00:00");
}

// Nulling these columns makes every date-based variable return its argument unchanged. Numeric
// variables fall back to fixed values instead: licence years 999, mileage 0, and Concordia's age
// bucket 4.
TEST(TemplateVariables, UnsetValuesComeBackAsWritten) {
  VariablesRig rig;
  for (const char* column : {"data_od", "data1_rej", "data_pj", "data_badan", "pesel", "rodzaj_poj", "przebieg2"})
    rig.tt.set_null(0, QString::fromLatin1(column));
  for (const char* argument : {"%data_od", "%data_godz_od|yyyy", "%data1_rej", "%data1_rej.0mm", "%26lat",
                               "%data_badan", "%data_pj", "%rok_prawa_jazdy", "%rok_mc_prawa_jazdy",
                               "%miesiac_prawa_jazdy0", "%rodzaj_poj"})
    EXPECT_EQ(rig.z(argument), argument);
  EXPECT_EQ(rig.z("%prawo_jazdy_lata"), "999");
  EXPECT_EQ(rig.z("%przebieg"), "0");
  EXPECT_EQ(rig.z("%wiek", "Concordia"), "A15_WiekUyztkownika.4.Nazwa");
  // A date of 100 days or less counts as unset.
  rig.tt.set_value(0, u"data_od", 100.0);
  EXPECT_EQ(rig.z("%data_od"), "%data_od");
}

// A login source that finds nothing, and Sources with no login source at all, both give empty
// texts rather than the argument.
TEST(TemplateVariables, MissingLoginGivesEmptyTexts) {
  VariablesRig rig;
  rig.slot.id = 8;
  TemplateVariables::Sources sources;
  sources.tt = &rig.tt;
  sources.portal_login = [](int) { return PortalLogin{}; };
  const TemplateVariables vars(sources);
  EXPECT_EQ(vars.z_bazy("%login", 8, rig.slot), "");
  EXPECT_EQ(vars.z_bazy("%password", 8, rig.slot), "");
  EXPECT_EQ(TemplateVariables({}).z_bazy("%login", 8, rig.slot), "");
}

// A MemTable with no record behaves as unset: %vin and %data_od come back as written, %kod5cyfr is
// empty, and %przebieg is 0 even with no table at all.
TEST(TemplateVariables, QuoteNotReadyReadsAsEmpty) {
  VariablesRig rig;
  MemTable closed;
  TemplateVariables::Sources sources;
  sources.tt = &closed;
  const TemplateVariables vars(sources);
  EXPECT_EQ(vars.z_bazy("%vin", 7, rig.slot), "%vin");
  EXPECT_EQ(vars.z_bazy("%kod5cyfr", 7, rig.slot), "");
  EXPECT_EQ(vars.z_bazy("%data_od", 7, rig.slot), "%data_od");
  EXPECT_EQ(TemplateVariables({}).z_bazy("%przebieg", 7, rig.slot), "0");
}

TEST(TemplateVariables, CityWithoutSpaceIsWhole) {
  VariablesRig rig;
  rig.tt.set_value(0, u"miasto", QString::fromUtf8("Kraków"));
  EXPECT_EQ(rig.z("%miasto_spacja"), QString::fromUtf8("Kraków"));
}

// For Compensa, an import alone gives 3 and an import with right-hand drive gives 4; the table
// shows 1 when neither is set. Concordia puts the value inside its field name, and Balcia gives 1
// or 0 for right-hand drive. Insurer names are matched with case.
TEST(TemplateVariables, ImportAndDrivingSideByInsurer) {
  VariablesRig rig;
  rig.tt.set_value(0, u"zzagranicy", true);
  EXPECT_EQ(rig.z("%zzagranicy", "Compensa"), "3");
  EXPECT_EQ(rig.z("%zzagranicy", "Concordia"), "A15_MiejsceZakupu.3.Nazwa");
  rig.tt.set_value(0, u"kier_prawa", true);
  EXPECT_EQ(rig.z("%zzagranicy", "Compensa"), "4");
  EXPECT_EQ(rig.z("%kier_prawa", "Balcia"), "1");
  EXPECT_EQ(rig.z("%zzagranicy", "compensa"), "%zzagranicy");  // names compare exactly
}

// 1398 lies in 1001–1400, so the entry's text "2" is returned. A value above every entry returns
// the variable's name.
TEST(TemplateVariables, CapacityTable) {
  VariablesRig rig;
  rig.slot.pojemnosc[1] = {0, 1000, "1"};
  rig.slot.pojemnosc[2] = {1001, 1400, "2"};
  rig.slot.pojemnosc[3] = {1401, 9999, "3"};
  EXPECT_EQ(rig.z("%pojemnosc"), "2");
  rig.tt.set_value(0, u"pojemnosc", 10000);
  EXPECT_EQ(rig.z("%pojemnosc"), "%pojemnosc");
}

// Both bounds of every entry belong to it: the value on a top bound is the
// entry's, never the variable's own name typed into a portal.
struct RangeCase {
  const char* name;
  const char* variable;
  qint64 value;
  const char* expected;
};

class TemplateVariablesRange : public ::testing::TestWithParam<RangeCase> {};

// variable.mid(1) strips the "%" to get the column name, so one test body serves both %pojemnosc
// and %drzwi.
TEST_P(TemplateVariablesRange, BoundsBelongToTheEntry) {
  VariablesRig rig;
  rig.slot.pojemnosc[1] = {0, 1000, "1"};
  rig.slot.pojemnosc[2] = {1001, 1400, "2"};
  rig.slot.pojemnosc[3] = {1401, 9999, "3"};
  rig.slot.drzwi[1] = {2, 3, "A"};
  rig.slot.drzwi[2] = {4, 5, "B"};
  const RangeCase& c = GetParam();
  const QString variable = QString::fromUtf8(c.variable);
  rig.tt.set_value(0, variable.mid(1), c.value);
  EXPECT_EQ(rig.z(variable), QString::fromUtf8(c.expected));
}

// The last argument names each instantiated test after the row's name field.
INSTANTIATE_TEST_SUITE_P(
    Rows, TemplateVariablesRange,
    ::testing::Values(RangeCase{"CapacityFirstLow", "%pojemnosc", 0, "1"},
                      RangeCase{"CapacityFirstTop", "%pojemnosc", 1000, "1"},
                      RangeCase{"CapacitySecondLow", "%pojemnosc", 1001, "2"},
                      RangeCase{"CapacitySecondTop", "%pojemnosc", 1400, "2"},
                      RangeCase{"CapacityThirdLow", "%pojemnosc", 1401, "3"},
                      RangeCase{"CapacityLastTop", "%pojemnosc", 9999, "3"},
                      RangeCase{"CapacityAboveEveryEntry", "%pojemnosc", 10000, "%pojemnosc"},
                      RangeCase{"DoorsFirstLow", "%drzwi", 2, "A"},
                      RangeCase{"DoorsFirstTop", "%drzwi", 3, "A"},
                      RangeCase{"DoorsLastTop", "%drzwi", 5, "B"},
                      RangeCase{"DoorsAboveEveryEntry", "%drzwi", 6, "%drzwi"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Entries are searched past an empty entry at index 2 and up to index 20. 1398 falls in entry 3,
// 2000 in entry 20, and 0 matches no entry.
TEST(TemplateVariables, CapacityTableSkipsEmptyEntries) {
  VariablesRig rig;
  rig.slot.pojemnosc[1] = {1, 1000, "A"};
  // entry 2 empty (0, 0, "")
  rig.slot.pojemnosc[3] = {1001, 1400, "B"};
  rig.slot.pojemnosc[20] = {1401, 3000, "T"};
  EXPECT_EQ(rig.z("%pojemnosc"), "B");
  rig.tt.set_value(0, u"pojemnosc", 2000);
  EXPECT_EQ(rig.z("%pojemnosc"), "T");
  rig.tt.set_value(0, u"pojemnosc", 0);  // an empty entry holds no value, not even 0
  EXPECT_EQ(rig.z("%pojemnosc"), "%pojemnosc");
}

// When entry 1 is empty the table is not consulted at all. The quote's own 1398 comes back even
// though entry 2 would hold it.
TEST(TemplateVariables, CapacityWithEmptyFirstEntryIsTheQuoteValue) {
  VariablesRig rig;
  rig.slot.pojemnosc[2] = {1001, 1400, "2"};
  EXPECT_EQ(rig.z("%pojemnosc"), "1398");
}

// Four doors fall in entry 5 ("B") across a gap, and 7 doors match nothing. Once entry 1 is
// cleared, the raw 7 comes back even though entry 5 is still set.
TEST(TemplateVariables, DoorTable) {
  VariablesRig rig;
  rig.slot.drzwi[1] = {2, 3, "A"};
  rig.slot.drzwi[5] = {4, 5, "B"};
  EXPECT_EQ(rig.z("%drzwi"), "B");
  rig.tt.set_value(0, u"drzwi", 7);
  EXPECT_EQ(rig.z("%drzwi"), "%drzwi");
  rig.slot.drzwi[1] = {};
  EXPECT_EQ(rig.z("%drzwi"), "7");
}

// Birth date, the expected %26lat for Warta, the same for Balcia, and the number inside
// Concordia's age field name.
struct AgeCase {
  QDate born;
  const char* lat26;
  const char* balcia;
  const char* wiek;
};

class TemplateVariablesAge : public ::testing::TestWithParam<AgeCase> {};

// pesel_for builds a PESEL for the date, so each age goes through decoding the birth date from the
// PESEL.
TEST_P(TemplateVariablesAge, FullCalendarYears) {
  VariablesRig rig;  // now: 2026-03-10 12:00
  const AgeCase& c = GetParam();
  rig.tt.set_value(0, u"pesel", test_support::pesel_for(c.born));
  EXPECT_EQ(rig.z("%26lat"), c.lat26) << c.born.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(rig.z("%26lat", "Balcia"), c.balcia);
  EXPECT_EQ(rig.z("%wiek", "Concordia"), QStringLiteral("A15_WiekUyztkownika.%1.Nazwa").arg(c.wiek));
}

// From the rows: Warta says TAK until the 26th birthday and NIE from that day on; Balcia shows the
// same split as 2 and 1. Concordia's bucket is 1 at 24, 2 from 25 to 28, 3 from 29 to 31, 4 from
// 32 to 69, and 5 from 70.
INSTANTIATE_TEST_SUITE_P(
    AroundBirthdays, TemplateVariablesAge,
    ::testing::Values(AgeCase{QDate(2000, 3, 10), "NIE", "1", "2"},   // 26 today
                      AgeCase{QDate(2000, 3, 11), "TAK", "2", "2"},   // 26 tomorrow
                      AgeCase{QDate(2000, 3, 9), "NIE", "1", "2"},    // 26 yesterday
                      AgeCase{QDate(2001, 3, 10), "TAK", "2", "2"},   // 25 today
                      AgeCase{QDate(2001, 3, 11), "TAK", "2", "1"},   // 24 until tomorrow
                      AgeCase{QDate(1997, 3, 11), "NIE", "1", "2"},   // 28
                      AgeCase{QDate(1997, 3, 10), "NIE", "1", "3"},   // 29 today
                      AgeCase{QDate(1994, 3, 11), "NIE", "1", "3"},   // 31
                      AgeCase{QDate(1994, 3, 10), "NIE", "1", "4"},   // 32
                      AgeCase{QDate(1956, 3, 11), "NIE", "1", "4"},   // 69
                      AgeCase{QDate(1956, 3, 10), "NIE", "1", "5"})); // 70 today

// Only the date part of now counts: noon on the day before the 26th birthday still gives TAK, and
// midnight on the birthday already gives NIE.
TEST(TemplateVariables, AgeOnTheBirthdayIgnoresTheTimeOfDay) {
  VariablesRig rig;
  rig.tt.set_value(0, u"pesel", test_support::pesel_for(QDate(2000, 1, 2)));
  rig.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
  EXPECT_EQ(rig.z("%26lat"), "TAK");
  rig.now = QDateTime(QDate(2026, 1, 2), QTime(0, 0));
  EXPECT_EQ(rig.z("%26lat"), "NIE");
}

// On 2026-03-10 a licence from 2020-03-10 counts 6 full years, and one from a day later counts 5.
TEST(TemplateVariables, DrivingLicenceYearsAroundTheAnniversary) {
  VariablesRig rig;
  test_support::set_date(rig.tt, "data_pj", QDate(2020, 3, 10));
  EXPECT_EQ(rig.z("%prawo_jazdy_lata"), "6");
  test_support::set_date(rig.tt, "data_pj", QDate(2020, 3, 11));
  EXPECT_EQ(rig.z("%prawo_jazdy_lata"), "5");
}

}  // namespace
