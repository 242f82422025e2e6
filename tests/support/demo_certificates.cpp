/*
 * Builds two invented certificate samples, fills their holder and vehicle fields, and turns each
 * into a field list. The private car goes through the newer-layout writer and the company car
 * through the older one. demo_certificate_fields returns the private car first, then the company
 * car.
 */
#include "support/demo_certificates.h"

#include "support/synthetic_certificate.h"

namespace test_support {

namespace {

// A private petrol car in the newer certificate layout.
QStringList private_car() {
  // The private holder gets first names and surname alongside the full name but no street; the
  // company holder below has only a full name and a street.
  CertificateSample s;
  s.holder_full_name = QStringLiteral("WIŚNIEWSKA ZOFIA HELENA");
  s.holder_first_names = QStringLiteral("ZOFIA HELENA");
  s.holder_surname = QStringLiteral("WIŚNIEWSKA");
  s.holder_id_number = QStringLiteral("85042312345");
  s.holder_postcode = QStringLiteral("31-042");
  s.holder_town = QStringLiteral("KRAKÓW");
  s.registration_number = QStringLiteral("KR 7DEMO");
  // Written as the portals' catalogues write it: a certificate's "ŠKODA" is
  // found in none of them.
  s.make = QStringLiteral("SKODA");
  s.model = QStringLiteral("OCTAVIA");
  s.vin = QStringLiteral("TMBDEMO0000000001");
  // Capacity and power are written with a decimal comma and two places, and fuel is a one-letter
  // code.
  s.capacity = QStringLiteral("1598,00");
  s.power = QStringLiteral("77,00");
  s.fuel = QStringLiteral("P");
  s.first_registration = QStringLiteral("2016-03-21");
  s.production_year = QStringLiteral("2015");
  return newer_layout_fields(s);
}

// A company's diesel car in the older layout.
QStringList company_car() {
  CertificateSample s;
  s.holder_full_name = QStringLiteral("PRZEWOZY DEMO SP. Z O.O.");
  s.holder_id_number = QStringLiteral("012345678");
  s.holder_postcode = QStringLiteral("00-950");
  s.holder_town = QStringLiteral("WARSZAWA");
  s.holder_street = QStringLiteral("UL. TESTOWA");
  s.registration_number = QStringLiteral("WX 12345");
  s.make = QStringLiteral("SKODA");
  s.model = QStringLiteral("OCTAVIA");
  s.vin = QStringLiteral("TMBDEMO0000000002");
  s.capacity = QStringLiteral("1968,00");
  s.power = QStringLiteral("110,00");
  s.fuel = QStringLiteral("D");
  s.first_registration = QStringLiteral("2019-09-02");
  // Seats and vehicle kind are filled only for the older-layout company car.
  s.seats = QStringLiteral("5");
  s.kind = QStringLiteral("SAMOCHÓD OSOBOWY");
  s.production_year = QStringLiteral("2019");
  return older_layout_fields(s);
}

}  // namespace

QList<QStringList> demo_certificate_fields() { return {private_car(), company_car()}; }

}  // namespace test_support
