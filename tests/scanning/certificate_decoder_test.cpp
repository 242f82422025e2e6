// The certificate decoder on invented codes compressed the way printed codes
// are, in both layouts, and on damaged or hostile input.
#include <gtest/gtest.h>

#include "scanning/certificate_decoder.h"
#include "scanning/xml_fields.h"
#include "support/synthetic_certificate.h"

using scanning::DecodeValueW;
using scanning::xml_field_value;
using test_support::certificate_code;
using test_support::certificate_code_bytes;
using test_support::CertificateSample;

namespace {

// One field the decoded text must carry: the element name passed to xml_field_value and the text
// that lookup must return.
struct Expected {
  const char* name;
  QString value;
};

// Stops the test at once when nothing was decoded, because every field lookup would then fail and
// bury the real cause; otherwise checks each field and tags any mismatch with its name.
void expect_fields(const QString& decoded, const std::vector<Expected>& expected) {
  ASSERT_FALSE(decoded.isEmpty());
  for (const auto& e : expected) EXPECT_EQ(xml_field_value(e.name, decoded), e.value) << e.name;
}

// Turns raw bytes into the Base64 text DecodeValueW takes, so the hostile cases below can start
// from doctored bytes instead of from fields.
QString code_of_bytes(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

}  // namespace

// A default sample in the newer layout keeps first names and surname apart and carries the ITS
// vehicle code, so every field comes back filled.
TEST(CertificateDecoder, NewerLayoutGivesTheNamedFields) {
  const QString decoded = DecodeValueW(certificate_code(test_support::newer_layout_fields(CertificateSample{})));
  expect_fields(decoded, {{"Posiadacz_Imie", "ANNA MARIA"},
                          {"Posiadacz_Nazwisko", "KOWALSKA"},
                          {"Posiadacz_Dowodu", "KOWALSKA ANNA MARIA"},
                          {"Posiadacz_Kod", "31-042"},
                          {"Posiadacz_Miasto", "KRAKÓW"},
                          {"Posiadacz_Pesel", "90010112345"},
                          {"Rodzaj_pojazdu", "SAMOCHÓD OSOBOWY"},
                          {"Rodzaj_pojazdu_kod_ITS", "03"},
                          {"A", "KR 9A123"},
                          {"B", "2016-03-21"},
                          {"D1", "ŠKODA"},
                          {"D5", "OCTAVIA"},
                          {"E", "TMBZZZ1Z0X1234567"},
                          {"Rok_produkcji", "2015"},
                          {"P.1", "1598,00"},
                          {"P.2", "85,00"},
                          {"P.3", "P"},
                          {"S.1", "5"}});
}

// The same sample in the older layout has no separate first names, surname or ITS code; those come
// back empty while the whole name and the town still appear.
TEST(CertificateDecoder, OlderLayoutGivesTheNameWholeAndTheTownFromTheAddress) {
  const QString decoded = DecodeValueW(certificate_code(test_support::older_layout_fields(CertificateSample{})));
  expect_fields(decoded, {{"Posiadacz_Imie", ""},
                          {"Posiadacz_Nazwisko", ""},
                          {"Posiadacz_Dowodu", "KOWALSKA ANNA MARIA"},
                          {"Posiadacz_Kod", "31-042"},
                          {"Posiadacz_Miasto", "KRAKÓW"},
                          {"Posiadacz_Pesel", "90010112345"},
                          {"Rodzaj_pojazdu", "SAMOCHÓD OSOBOWY"},
                          {"Rodzaj_pojazdu_kod_ITS", ""},
                          {"A", "KR 9A123"},
                          {"B", "2016-03-21"},
                          {"D1", "ŠKODA"},
                          {"D5", "OCTAVIA"},
                          {"E", "TMBZZZ1Z0X1234567"},
                          {"Rok_produkcji", "2015"},
                          {"P.1", "1598,00"},
                          {"P.2", "85,00"},
                          {"P.3", "P"},
                          {"S.1", "5"}});
}

// A company holder clears all three personal name fields; "---" seats decode to an empty S.1, and
// the trailing blank of "P " is dropped.
TEST(CertificateDecoder, CompanyNotApplicableFieldsAndMarkupInValues) {
  CertificateSample s;
  s.holder_full_name = QString();
  s.holder_first_names = QString();
  s.holder_surname = QString();
  s.holder_company = "R&K <TRANSPORT> SP. Z O.O.";
  s.seats = "---";
  s.fuel = "P ";
  const QString decoded = DecodeValueW(certificate_code(test_support::newer_layout_fields(s)));
  expect_fields(
      decoded, {{"Posiadacz_Dowodu", "R&K <TRANSPORT> SP. Z O.O."}, {"Posiadacz_Imie", ""}, {"S.1", ""}, {"P.3", "P"}});
  // A value can never open an element of its own.
  EXPECT_FALSE(decoded.contains("<TRANSPORT>"));
}

// Joins all fields into one string and swaps the bar before the field starting "PREZYDENT" for CR
// LF, so the code holds a single field; finding A shows a line break splits fields just as a bar
// does.
TEST(CertificateDecoder, LineBreaksSeparateFieldsToo) {
  const QStringList fields = test_support::newer_layout_fields(CertificateSample{});
  QString text = fields.join(u'|');
  text.replace(QStringLiteral("|PREZYDENT"), QStringLiteral("\r\nPREZYDENT"));
  QStringList single;
  single << text;
  EXPECT_EQ(xml_field_value("A", DecodeValueW(certificate_code(single))), "KR 9A123");
}

// The buffer is one byte larger than the declared length at a small size, a middle size and the
// cap alike.
TEST(CertificateDecoder, TheOutputBufferHasOneByteToSpare) {
  for (const quint32 declared : {2u, 1000u, quint32(scanning::kMaxCertificateTextBytes)}) {
    EXPECT_EQ(scanning::nrv2e_buffer_size(declared), std::size_t(declared) + 1) << declared;
  }
}

TEST(CertificateDecoder, AnythingButACertificateCodeGivesEmptyText) {
  const QByteArray good = certificate_code_bytes(test_support::newer_layout_fields(CertificateSample{}));
  // Needs more than 40 bytes so that the damage loop starting at index 10 and the half-length cut
  // below leave real data to break.
  ASSERT_GT(good.size(), 40);
  // Overwrites the first four bytes, the declared length, with n in little-endian order:
  // 0x01020304 becomes the bytes 04 03 02 01.
  const auto with_length = [&good](quint32 n) {
    QByteArray b = good;
    b[0] = char(n & 0xFF);
    b[1] = char((n >> 8) & 0xFF);
    b[2] = char((n >> 16) & 0xFF);
    b[3] = char((n >> 24) & 0xFF);
    return b;
  };
  // Every seventh byte from index 10 is flipped with 0x5A, leaving the length header intact so
  // only the compressed data is damaged.
  QByteArray corrupt = good;
  for (int i = 10; i < corrupt.size(); i += 7) corrupt[i] = char(corrupt[i] ^ 0x5A);

  struct Case {
    const char* what;
    QString code;
  };
  // The two length-off-by-two cases read the real length from its two low bytes, low byte first:
  // bytes 0x34 0x12 give 0x1234, so "too long" declares 4662.
  const Case cases[] = {
      {"empty", ""},
      {"not base64", "to nie jest kod"},
      {"length only", code_of_bytes(good.left(4))},
      {"truncated", code_of_bytes(good.left(good.size() / 2))},
      {"corrupt data", code_of_bytes(corrupt)},
      {"huge declared length", code_of_bytes(with_length(0xFFFFFFF0u))},
      {"length above the cap", code_of_bytes(with_length(scanning::kMaxCertificateTextBytes + 2))},
      {"declared length too long",
       code_of_bytes(with_length(quint32(good[0] & 0xFF) + 256 * quint32(good[1] & 0xFF) + 2))},
      {"declared length too short",
       code_of_bytes(with_length(quint32(good[0] & 0xFF) + 256 * quint32(good[1] & 0xFF) - 2))},
      {"zero length", code_of_bytes(with_length(0))},
      {"odd length", code_of_bytes(with_length(7))},
      {"too few fields", certificate_code({"XXC1", "A", "B"})},
      {"older layout too short", certificate_code(test_support::older_layout_fields(CertificateSample{}).mid(0, 30))},
  };
  // Each case must give empty text; none may throw or return partial fields.
  for (const auto& c : cases) EXPECT_EQ(DecodeValueW(c.code), QString()) << c.what;
}
