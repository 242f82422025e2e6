#include "scanning/certificate_decoder.h"

#include <ucl/ucl.h>

#include <QRegularExpression>
#include <QStringList>
#include <mutex>
#include <optional>
#include <vector>

#include "scanning/scan_codec.h"
#include "scanning/xml_fields.h"

namespace scanning {

namespace {

bool ucl_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = ucl_init() == UCL_E_OK; });
  return ready;
}

// The decoded UTF-16LE text, or nothing when the code is not sound.
std::optional<QString> decompressed_text(const QByteArray& code) {
  if (code.size() < 5 || !ucl_ready()) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(code.constData());
  const quint32 declared =
      quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16) | (quint32(bytes[3]) << 24);
  if (declared == 0 || declared > quint32(kMaxCertificateTextBytes) || declared % 2 != 0) return std::nullopt;

  std::vector<unsigned char> out(nrv2e_buffer_size(declared));
  ucl_uint out_len = declared;
  const int result =
      ucl_nrv2e_decompress_safe_8(bytes + 4, static_cast<ucl_uint>(code.size() - 4), out.data(), &out_len, nullptr);
  // Codes are padded to fill the printed symbol, so input left over after the
  // end mark is normal.
  if (result != UCL_E_OK && result != UCL_E_INPUT_NOT_CONSUMED) return std::nullopt;
  if (out_len != declared) return std::nullopt;

  QString text;
  text.reserve(static_cast<qsizetype>(declared / 2));
  for (std::size_t i = 0; i + 1 < declared; i += 2) text.append(QChar(char16_t(out[i] | (out[i + 1] << 8))));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  while (text.endsWith(QChar(0))) text.chop(1);
  return text;
}

// Positions of the fields the program reads, per layout; -1 where the layout
// has no such field.
struct Layout {
  int min_fields;
  int holder_full_name;  // C.1.1: full name, or the company's name
  int holder_first_name;
  int holder_surname;
  int holder_company;
  int holder_id_number;  // C.1.2: PESEL or REGON
  int holder_postcode;
  int holder_town;
  int holder_address_lines;  // older layout: two lines, one of them "NN-NNN TOWN"
  int registration_number;   // A
  int make;                  // D.1
  int model;                 // D.3
  int vin;                   // E
  int capacity;              // P.1
  int power;                 // P.2
  int fuel;                  // P.3
  int first_registration;    // B
  int seats;                 // S.1
  int kind;                  // vehicle kind in words
  int kind_code;             // vehicle kind code
  int production_year;
};

// The newer layout: a format field "XX..", series, office code, four lines of
// the issuing office, then the vehicle; the holder's name and address in parts.
constexpr Layout kNewLayout{.min_fields = 57,
                            .holder_full_name = 16,
                            .holder_first_name = 17,
                            .holder_surname = 18,
                            .holder_company = 19,
                            .holder_id_number = 20,
                            .holder_postcode = 21,
                            .holder_town = 22,
                            .holder_address_lines = -1,
                            .registration_number = 7,
                            .make = 8,
                            .model = 12,
                            .vin = 13,
                            .capacity = 48,
                            .power = 49,
                            .fuel = 50,
                            .first_registration = 51,
                            .seats = 52,
                            .kind = 54,
                            .kind_code = 61,
                            .production_year = 56};

// The older layout: series, four lines of the issuing office, then the
// vehicle; the holder's name whole and the address in two lines.
constexpr Layout kOldLayout{.min_fields = 42,
                            .holder_full_name = 14,
                            .holder_first_name = -1,
                            .holder_surname = -1,
                            .holder_company = -1,
                            .holder_id_number = 15,
                            .holder_postcode = -1,
                            .holder_town = -1,
                            .holder_address_lines = 16,
                            .registration_number = 5,
                            .make = 6,
                            .model = 10,
                            .vin = 11,
                            .capacity = 32,
                            .power = 33,
                            .fuel = 34,
                            .first_registration = 36,
                            .seats = 37,
                            .kind = 39,
                            .kind_code = -1,
                            .production_year = 41};

QString field_at(const QStringList& fields, int index) {
  if (index < 0 || index >= fields.size()) return QString();
  const QString value = fields.at(index).trimmed();
  return value == QStringLiteral("---") ? QString() : value;
}

struct PostalAddress {
  QString code;
  QString town;
};

// The older layout writes the address as two lines; the one that starts with
// a postal code gives the code and the town.
PostalAddress postal_address(const QStringList& lines) {
  static const QRegularExpression postcode_line(QStringLiteral("^(\\d{2}-\\d{3})\\s*(.*)$"));
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = postcode_line.match(line.trimmed());
    if (m.hasMatch()) return {m.captured(1), m.captured(2).trimmed()};
  }
  return {};
}

QString element(const QString& name, const QString& value) {
  return u'<' + name + u'>' + xml_escape(value) + QStringLiteral("</") + name + u'>';
}

QString fields_as_elements(const QStringList& fields) {
  const bool newer = fields.value(0).startsWith(QStringLiteral("XX"));
  const Layout& at = newer ? kNewLayout : kOldLayout;
  if (fields.size() < at.min_fields) return QString();

  QString full_name = field_at(fields, at.holder_full_name);
  if (full_name.isEmpty()) full_name = field_at(fields, at.holder_company);
  PostalAddress address{field_at(fields, at.holder_postcode), field_at(fields, at.holder_town)};
  if (at.holder_address_lines >= 0)
    address =
        postal_address({field_at(fields, at.holder_address_lines), field_at(fields, at.holder_address_lines + 1)});

  QString out;
  out += element(QStringLiteral("Posiadacz_Imie"), field_at(fields, at.holder_first_name));
  out += element(QStringLiteral("Posiadacz_Nazwisko"), field_at(fields, at.holder_surname));
  out += element(QStringLiteral("Posiadacz_Dowodu"), full_name);
  out += element(QStringLiteral("Posiadacz_Kod"), address.code);
  out += element(QStringLiteral("Posiadacz_Miasto"), address.town);
  out += element(QStringLiteral("Posiadacz_Pesel"), field_at(fields, at.holder_id_number));
  out += element(QStringLiteral("Rodzaj_pojazdu"), field_at(fields, at.kind));
  out += element(QStringLiteral("Rodzaj_pojazdu_kod_ITS"), field_at(fields, at.kind_code));
  out += element(QStringLiteral("A"), field_at(fields, at.registration_number));
  out += element(QStringLiteral("B"), field_at(fields, at.first_registration));
  out += element(QStringLiteral("D1"), field_at(fields, at.make));
  out += element(QStringLiteral("D5"), field_at(fields, at.model));
  out += element(QStringLiteral("E"), field_at(fields, at.vin));
  out += element(QStringLiteral("Rok_produkcji"), field_at(fields, at.production_year));
  out += element(QStringLiteral("P.1"), field_at(fields, at.capacity));
  out += element(QStringLiteral("P.2"), field_at(fields, at.power));
  out += element(QStringLiteral("P.3"), field_at(fields, at.fuel));
  out += element(QStringLiteral("S.1"), field_at(fields, at.seats));
  return out;
}

}  // namespace

QString DecodeValueW(const QString& scanned_code) {
  try {
    const std::optional<QString> text = decompressed_text(base64_skipping_others(scanned_code.toUtf8()));
    if (!text) return QString();
    static const QRegularExpression separators(QStringLiteral("\\||\\r\\n|\\n|\\r"));
    return fields_as_elements(text->split(separators));
  } catch (...) {
    return QString();
  }
}

}  // namespace scanning
