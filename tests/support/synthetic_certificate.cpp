/*
 * Builds a vehicle certificate's field list in two layouts (66 and 46 fields) from a
 * CertificateSample, and packs a field list into code bytes. The fields are joined with '|',
 * written as UTF-16 little-endian, compressed with UCL NRV2E, and prefixed with the uncompressed
 * length as four little-endian bytes. certificate_code gives the Base64 of those bytes. Fields a
 * layout does not set keep "---".
 */
#include "support/synthetic_certificate.h"

#include <ucl/ucl.h>

#include <vector>

namespace test_support {

namespace {

// Every field starts as "---", so any index not assigned afterwards (such as 15, 47, 53 and 57 in
// the newer layout) keeps it.
QStringList filled(int count) {
  QStringList fields;
  for (int i = 0; i < count; ++i) fields << QStringLiteral("---");
  return fields;
}

}  // namespace

QStringList newer_layout_fields(const CertificateSample& s) {
  QStringList f = filled(66);
  f[0] = QStringLiteral("XXC1");
  f[1] = QStringLiteral("DR/BAA/0000001");
  f[2] = QStringLiteral("1261011");
  f[3] = QStringLiteral("PREZYDENT MIASTA PRÓBNEGO");
  f[4] = QString();
  f[5] = QStringLiteral("UL. PRZYKŁADOWA 1");
  f[6] = QStringLiteral("00-001 PRÓBNO");
  f[7] = s.registration_number;
  f[8] = s.make;
  f[9] = QStringLiteral("1Z");
  f[10] = QString();
  f[11] = QString();
  f[12] = s.model;
  f[13] = s.vin;
  f[14] = QStringLiteral("2016-03-21");
  f[16] = s.holder_full_name;
  f[17] = s.holder_first_names;
  f[18] = s.holder_surname;
  f[19] = s.holder_company;
  f[20] = s.holder_id_number;
  f[21] = s.holder_postcode;
  f[22] = s.holder_town;
  f[23] = QString();
  f[24] = s.holder_street;
  f[25] = QStringLiteral("1");
  f[26] = QString();
  // Copies the eleven holder fields 16 to 26 into 27 to 37. For example, f[27] becomes the
  // holder's full name and f[37] becomes f[26], which is empty.
  for (int i = 27; i <= 37; ++i) f[i] = f[i - 11];  // the owner is the holder
  f[38] = QStringLiteral("1875");
  f[39] = QStringLiteral("1875");
  f[40] = QStringLiteral("3275");
  f[41] = QStringLiteral("1305");
  f[42] = QStringLiteral("M1");
  f[43] = QStringLiteral("e8*2001/116*0133*01");
  f[44] = QStringLiteral("2");
  f[45] = QStringLiteral("1400");
  f[46] = QStringLiteral("650");
  f[48] = s.capacity;
  f[49] = s.power;
  f[50] = s.fuel;
  f[51] = s.first_registration;
  f[52] = s.seats;
  f[54] = s.kind;
  f[55] = QStringLiteral("---");
  f[56] = s.production_year;
  f[58] = QStringLiteral("12,3");
  f[59] = QStringLiteral("BAA0000001");
  f[60] = QStringLiteral("00000000000000");
  f[61] = s.kind_code;
  f[62] = QStringLiteral("01");
  f[63] = QStringLiteral("000");
  f[64] = QStringLiteral("2000NNNNNNNN");
  f[65] = QStringLiteral("000000000");
  return f;
}

QStringList older_layout_fields(const CertificateSample& s) {
  QStringList f = filled(46);
  f[0] = QStringLiteral("AB 0000001");
  f[1] = QStringLiteral("STAROSTA PRÓBNY");
  f[2] = QString();
  f[3] = QStringLiteral("UL. PRZYKŁADOWA 1");
  f[4] = QStringLiteral("00-001 PRÓBNO");
  f[5] = s.registration_number;
  f[6] = s.make;
  f[7] = QStringLiteral("1Z");
  f[8] = QString();
  f[9] = QString();
  f[10] = s.model;
  f[11] = s.vin;
  f[12] = QStringLiteral("2012-05-14");
  f[14] = s.holder_full_name;
  f[15] = s.holder_id_number;
  f[16] = s.holder_street + QStringLiteral(" 1");
  f[17] = s.holder_postcode + u' ' + s.holder_town;
  f[18] = s.holder_full_name;
  f[19] = s.holder_id_number;
  // The owner's address lines repeat the holder's, as 18 and 19 repeat 14 and 15.
  f[20] = f[16];
  f[21] = f[17];
  f[22] = QStringLiteral("1875");
  f[23] = QStringLiteral("1875");
  f[25] = QStringLiteral("1305");
  f[28] = QStringLiteral("2");
  f[32] = s.capacity;
  f[33] = s.power;
  f[34] = s.fuel;
  f[36] = s.first_registration;
  f[37] = s.seats;
  f[39] = s.kind;
  f[41] = s.production_year;
  f[44] = QStringLiteral("BAA0000001");
  return f;
}

QByteArray certificate_code_bytes(const QStringList& fields) {
  const QString text = fields.join(u'|');
  QByteArray plain;
  for (QChar c : text) {
    // Low byte then high byte of each UTF-16 unit. For example, 'Ó' (U+00D3) becomes D3 00.
    plain.append(static_cast<char>(c.unicode() & 0xFF));
    plain.append(static_cast<char>(c.unicode() >> 8));
  }
  // Initialised once per process. If initialisation fails, this call and every later one returns
  // an empty array.
  static const bool ready = ucl_init() == UCL_E_OK;
  if (!ready) return {};
  // Leaves room for output larger than the input. For example, 800 bytes of input get a buffer of
  // 800 + 100 + 256 = 1156 bytes.
  std::vector<unsigned char> packed(plain.size() + plain.size() / 8 + 256);
  // Goes in as the buffer's capacity and comes back as the compressed length.
  ucl_uint packed_len = static_cast<ucl_uint>(packed.size());
  if (ucl_nrv2e_99_compress(reinterpret_cast<const unsigned char*>(plain.constData()),
                            static_cast<ucl_uint>(plain.size()), packed.data(), &packed_len, nullptr, 10, nullptr,
                            nullptr) != UCL_E_OK)
    return {};
  // The length in bytes of the UTF-16 text, twice its number of units. For example, 300 gives the
  // prefix 2C 01 00 00.
  const quint32 n = static_cast<quint32>(plain.size());
  QByteArray code;
  code.append(static_cast<char>(n & 0xFF));
  code.append(static_cast<char>((n >> 8) & 0xFF));
  code.append(static_cast<char>((n >> 16) & 0xFF));
  code.append(static_cast<char>((n >> 24) & 0xFF));
  code.append(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed_len));
  return code;
}

QString certificate_code(const QStringList& fields) {
  // Base64 output is ASCII, so reading it as Latin-1 keeps every character.
  return QString::fromLatin1(certificate_code_bytes(fields).toBase64());
}

}  // namespace test_support
