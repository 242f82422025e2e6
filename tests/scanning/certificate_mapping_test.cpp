// The certificate's fields written into the quote, row by row of the mapping.
#include <gtest/gtest.h>

#include "data/date_serial.h"
#include "scanning/certificate_mapping.h"
#include "support/quote_record_fixture.h"

using namespace scanning;

namespace {

// A fixed date keeps anything worked out from today, such as the default production year, the same
// on every run.
const QDate kToday(2031, 7, 15);

// Builds bare elements with no escaping: {"A", "KR1"} gives "<A>KR1</A>". A value needing an
// entity, such as "&amp;", must therefore be passed already escaped.
QString fields_of(const std::vector<std::pair<const char*, QString>>& pairs) {
  QString out;
  for (const auto& [name, value] : pairs) out += QStringLiteral("<%1>%2</%1>").arg(name, value);
  return out;
}

// The quote after writing `fields` into a quote that had old values in it.
MemTable written(const QString& fields) {
  // The row is seeded with old values, so a field the certificate does not fill can be told apart
  // from one left over from before.
  MemTable tt = test_support::fresh_quote_record(kToday);
  tt.set_value(0, u"nazwisko", "STARY");
  tt.set_value(0, u"rodzaj_poj", qint64(7));
  tt.set_value(0, u"data_od", 47000.0);
  // The write must report success; the helper is only for quotes that are ready to take it.
  EXPECT_TRUE(write_certificate_into_quote(fields, tt, kToday));
  return tt;
}

}  // namespace

// A full certificate in the newer layout, checked field by field against the quote's columns.
TEST(CertificateMapping, AWholeCertificate) {
  const MemTable tt = written(fields_of({{"Posiadacz_Imie", "JAN MARIA"},
                                         {"Posiadacz_Nazwisko", "KOWALSKI"},
                                         {"Posiadacz_Dowodu", "KOWALSKI JAN MARIA"},
                                         {"Posiadacz_Kod", "31-042"},
                                         {"Posiadacz_Miasto", "KRAK&amp;W"},
                                         {"Posiadacz_Pesel", "90010112345"},
                                         {"Rodzaj_pojazdu", "SAMOCHÓD OSOBOWY"},
                                         {"Rodzaj_pojazdu_kod_ITS", "03"},
                                         {"A", "KR 12345"},
                                         {"B", "2016-03-21"},
                                         {"D1", "ŠKODA"},
                                         {"D5", "OCTAVIA"},
                                         {"E", "TMBZZZ1Z0X1234567"},
                                         {"Rok_produkcji", "2015"},
                                         {"P.1", "1598,00"},
                                         {"P.2", "85.00"},
                                         {"P.3", "P"},
                                         {"S.1", "5"}}));
  EXPECT_EQ(tt.text(0, u"imie"), "JAN");  // the first given name
  EXPECT_EQ(tt.text(0, u"nazwisko"), "KOWALSKI");
  EXPECT_EQ(tt.text(0, u"kod"), "31-042");
  // The "&amp;" entity comes back as a plain "&".
  EXPECT_EQ(tt.text(0, u"miasto"), "KRAK&W");
  EXPECT_EQ(tt.text(0, u"pesel"), "90010112345");
  // The words "SAMOCHÓD OSOBOWY" give vehicle code 1.
  EXPECT_EQ(tt.value(0, u"rodzaj_poj"), QVariant(qint64(1)));
  // The blank inside the registration number is removed.
  EXPECT_EQ(tt.text(0, u"nr_rej"), "KR12345");
  EXPECT_EQ(tt.text(0, u"marka"), "ŠKODA");
  EXPECT_EQ(tt.text(0, u"model"), "OCTAVIA");
  EXPECT_EQ(tt.text(0, u"vin"), "TMBZZZ1Z0X1234567");
  EXPECT_EQ(tt.value(0, u"rok_prod"), QVariant(qint64(2015)));
  // The first-registration date is stored as a day serial from to_serial, not as text.
  EXPECT_EQ(tt.number(0, u"data1_rej"), to_serial(QDate(2016, 3, 21)));
  // P.3 "P" becomes the fuel word "benzyna".
  EXPECT_EQ(tt.text(0, u"paliwo"), "benzyna");
  EXPECT_EQ(tt.value(0, u"pojemnosc"), QVariant(qint64(1598)));
  EXPECT_EQ(tt.value(0, u"liczba_miejsc"), QVariant(qint64(5)));
  // Both a dot and a comma are taken as the decimal sign in the power field.
  EXPECT_EQ(tt.value(0, u"mockw"), QVariant(85.0));
  EXPECT_EQ(tt.value(0, u"mockm"), QVariant(116.0));
  // The rest is the fresh quote's.
  EXPECT_EQ(tt.value(0, u"drzwi"), QVariant(qint64(4)));
  EXPECT_EQ(tt.value(0, u"zzagranicy"), QVariant(false));
  // data_od was set to 47000 before the write, so seeing null here shows the earlier values are
  // dropped.
  EXPECT_TRUE(tt.is_null(0, u"data_od"));
  EXPECT_TRUE(tt.is_null(0, u"wersja"));
}

// Each case gives the three name fields and the expected first name and surname in the quote.
TEST(CertificateMapping, NamesFirstNameOrCompany) {
  struct Case {
    QString imie_field, nazwisko_field, dowodu_field;
    QString imie, nazwisko;
  };
  const Case cases[] = {
      {"JAN MARIA", "KOWALSKI", "KOWALSKI JAN MARIA", "JAN", "KOWALSKI"},
      {"JAN", "", "KOWALSKI JAN", "JAN", ""},  // a first name: the surname field, even when empty
      {"", "", "TRANS-POL SP. Z O.O.", "", "TRANS-POL SP. Z O.O."},
      {"", "NOWAK", "", "", "NOWAK"},
      {" JAN", "KOWALSKI", "X", "JAN", "KOWALSKI"},  // leading blanks are no part of a value
  };
  for (const auto& c : cases) {
    const MemTable tt = written(fields_of({{"Posiadacz_Imie", c.imie_field},
                                           {"Posiadacz_Nazwisko", c.nazwisko_field},
                                           {"Posiadacz_Dowodu", c.dowodu_field}}));
    EXPECT_EQ(tt.text(0, u"imie"), c.imie) << c.dowodu_field.toStdString();
    EXPECT_EQ(tt.text(0, u"nazwisko"), c.nazwisko) << c.dowodu_field.toStdString();
    // An empty text is written as empty, not left null.
    EXPECT_FALSE(tt.is_null(0, u"imie"));
  }
}

// The kind comes from the words first, lower-cased, Polish capitals included; without words, a
// two-digit ITS code is used. "17" and the one-digit "3" give nothing.
TEST(CertificateMapping, VehicleKind) {
  struct Case {
    QString words, its;
    QString kind;
    std::optional<qint64> code;
  };
  const Case cases[] = {
      {"SAMOCHÓD OSOBOWY", "", "osobowy", 1},
      {"samochód ciężarowy", "", "ciężarowy", 3},
      {"SAMOCHÓD CIĘŻAROWY", "", "ciężarowy", 3},  // Polish capitals lower-cased too
      {"samochód ciężarowy specjalny", "", "samochód specjalny", std::nullopt},
      {"", "04", "autobus", 20},
      {"AUTOBUS", "03", "autobus", 20},  // the words win over the code
      {"", "03", "osobowy", 1},
      {"", "16", "samochodowy inny", std::nullopt},
      {"", "17", "", std::nullopt},
      {"", "3", "", std::nullopt},
      {"CIĄGNIK ROLNICZY", "", "ciągnik rolniczy", std::nullopt},
      {"NACZEPA CIĘŻAROWA", "", "naczepa ciężarowa", std::nullopt},
      {"PRZYCZEPA CIĘŻAROWA ROLNICZA", "", "przyczepa ciężarowa rolnicza", std::nullopt},
      {"MOTOCYKL", "", "motocykl", std::nullopt},
  };
  for (const auto& c : cases) {
    const QString fields = fields_of({{"Rodzaj_pojazdu", c.words}, {"Rodzaj_pojazdu_kod_ITS", c.its}});
    EXPECT_EQ(map_vehicle_kind(c.its, fields), c.kind) << c.words.toStdString() << "/" << c.its.toStdString();
    // Writing the same fields sets rodzaj_poj only for the kinds with a code here: osobowy 1,
    // ciężarowy 3, autobus 20. Any other kind leaves it null, replacing the seeded 7.
    const MemTable tt = written(fields);
    if (c.code)
      EXPECT_EQ(tt.value(0, u"rodzaj_poj"), QVariant(*c.code)) << c.words.toStdString();
    else
      EXPECT_TRUE(tt.is_null(0, u"rodzaj_poj")) << c.words.toStdString();
  }
}

// Any mention of D gives diesel; LPG with or without P gives benzyna/gaz. P and EE in either order
// give benzyna/elektryczny, and CNG or nothing falls back to benzyna.
TEST(CertificateMapping, Fuel) {
  struct Case {
    QString p3, fuel;
  };
  const Case cases[] = {
      {"D", "diesel"},    {"D/EE", "diesel"},    {"P/LPG", "benzyna/gaz"},        {"LPG", "benzyna/gaz"},
      {"P", "benzyna"},   {"EE", "elektryczny"}, {"P/EE", "benzyna/elektryczny"}, {"EE/P", "benzyna/elektryczny"},
      {"CNG", "benzyna"}, {"", "benzyna"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fuel_from_certificate(c.p3), c.fuel) << c.p3.toStdString();
    // The word the function gives must be the same one the write stores.
    EXPECT_EQ(written(fields_of({{"P.3", c.p3}})).text(0, u"paliwo"), c.fuel) << c.p3.toStdString();
  }
}

TEST(CertificateMapping, NumbersAndDates) {
  struct Case {
    QString p1, p2, year, seats, first_registration;
    qint64 pojemnosc;
    double mockw, mockm;
    std::optional<qint64> rok_prod, liczba_miejsc;
    double data1_rej;  // 0: left null
  };
  // Halves round to even: "1398,50" gives 1398, "1399,5" gives 1400, "84,5" gives 84 and "71,50"
  // gives 72. mockm follows from the rounded kW: 84 gives 114, 72 gives 98. "+2010" is taken as
  // 2010, while "2010r" is not a whole number and keeps the year of kToday. "-" and "5 " leave the
  // seats null, and an impossible or wordless date leaves data1_rej null.
  const Case cases[] = {
      {"1598,00", "85.00", "2015", "5", "2016-03-21", 1598, 85, 116, 2015, 5, to_serial(QDate(2016, 3, 21))},
      {"1398,50", "84,5", "+2010", "-", "2016-13-40", 1398, 84, 114, 2010, std::nullopt, 0},
      {"1399,5", "71,50", "2010r", "5 ", "", 1400, 72, 98, std::nullopt, std::nullopt, 0},
      {"", "", "", "", "bez daty", 0, 0, 0, std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const MemTable tt = written(fields_of(
        {{"P.1", c.p1}, {"P.2", c.p2}, {"Rok_produkcji", c.year}, {"S.1", c.seats}, {"B", c.first_registration}}));
    EXPECT_EQ(tt.value(0, u"pojemnosc"), QVariant(c.pojemnosc)) << c.p1.toStdString();
    EXPECT_EQ(tt.value(0, u"mockw"), QVariant(c.mockw)) << c.p2.toStdString();
    EXPECT_EQ(tt.value(0, u"mockm"), QVariant(c.mockm)) << c.p2.toStdString();
    // Without a whole number the fresh quote's year stays.
    EXPECT_EQ(tt.value(0, u"rok_prod"), QVariant(c.rok_prod.value_or(kToday.year()))) << c.year.toStdString();
    if (c.liczba_miejsc)
      EXPECT_EQ(tt.value(0, u"liczba_miejsc"), QVariant(*c.liczba_miejsc));
    else
      EXPECT_TRUE(tt.is_null(0, u"liczba_miejsc")) << c.seats.toStdString();
    if (c.data1_rej > 0)
      EXPECT_EQ(tt.number(0, u"data1_rej"), c.data1_rej);
    else
      EXPECT_TRUE(tt.is_null(0, u"data1_rej")) << c.first_registration.toStdString();
  }
}

// Blanks anywhere in A are removed, and a 300-character make is cut to exactly the table's text
// width.
TEST(CertificateMapping, RegistrationNumberLosesBlanksAndLongTextsAreCut) {
  const MemTable tt = written(fields_of({{"A", " KR  12345 "}, {"D1", QString(300, u'X')}}));
  EXPECT_EQ(tt.text(0, u"nr_rej"), "KR12345");
  EXPECT_EQ(tt.text(0, u"marka").size(), memtable::kTextSize);
}

// A MemTable never opened is not a ready quote: the write returns false and does not open the
// table.
TEST(CertificateMapping, QuoteNotReadyIsLeftAlone) {
  MemTable tt;
  EXPECT_FALSE(write_certificate_into_quote(fields_of({{"A", "KR1"}}), tt, kToday));
  EXPECT_FALSE(tt.is_open());
}
