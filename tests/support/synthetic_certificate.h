#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Registration-certificate codes made up for tests and the demo: the fields
// of an invented vehicle and holder, laid out as the newer or the older
// certificate lays them out, compressed with NRV2E the way the printed code
// is. No real person's data is involved.
namespace test_support {

struct CertificateSample {
  QString holder_full_name = QStringLiteral("KOWALSKA ANNA MARIA");
  QString holder_first_names = QStringLiteral("ANNA MARIA");
  QString holder_surname = QStringLiteral("KOWALSKA");
  QString holder_company;  // the newer layout's company field
  QString holder_id_number = QStringLiteral("90010112345");
  QString holder_postcode = QStringLiteral("31-042");
  QString holder_town = QStringLiteral("KRAKÓW");
  QString holder_street = QStringLiteral("RYNEK GŁÓWNY");
  QString registration_number = QStringLiteral("KR 9A123");
  QString make = QStringLiteral("ŠKODA");
  QString model = QStringLiteral("OCTAVIA");
  QString vin = QStringLiteral("TMBZZZ1Z0X1234567");
  QString capacity = QStringLiteral("1598,00");
  QString power = QStringLiteral("85,00");
  QString fuel = QStringLiteral("P");
  QString first_registration = QStringLiteral("2016-03-21");
  QString seats = QStringLiteral("5");
  QString kind = QStringLiteral("SAMOCHÓD OSOBOWY");
  QString kind_code = QStringLiteral("03");
  QString production_year = QStringLiteral("2015");
};

// The fields in the newer layout (first field "XXC1", 66 fields).
QStringList newer_layout_fields(const CertificateSample& s);
// The fields in the older layout (no format field, 46 fields, the holder's
// address in two lines).
QStringList older_layout_fields(const CertificateSample& s);

// The fields joined by "|" as UTF-16LE, NRV2E-compressed, behind the
// little-endian length of the uncompressed text: the bytes of the code.
QByteArray certificate_code_bytes(const QStringList& fields);
// The code as the scanner reads it: those bytes in Base64.
QString certificate_code(const QStringList& fields);

}  // namespace test_support
