#pragma once
#include <QString>
#include <QtGlobal>
#include <cstddef>

// The code printed on a Polish vehicle registration certificate, read back
// into named fields.
//
// The scanned text is Base64. Its first four bytes give the length of the
// decoded text (little-endian); the rest is that text compressed with NRV2E.
// The text is UTF-16LE, its fields separated by "|" (or line breaks), in one
// of two layouts: the newer one starts with a format field beginning "XX"
// and splits the holder's name and address into parts, the older one keeps
// the name whole and the address in two lines.
namespace scanning {

// The longest decoded text accepted: a certificate holds about a kilobyte,
// and the declared length must not let a damaged or hostile code reserve
// more than this.
inline constexpr int kMaxCertificateTextBytes = 64 * 1024;

// The decompressor's output buffer for a text of `declared` bytes. The
// decompressor is told only `declared`, but some builds of it store one byte
// past the end they were given before they notice the overrun: that byte
// must land in memory of ours.
constexpr std::size_t nrv2e_buffer_size(quint32 declared) { return std::size_t(declared) + 1; }

// The certificate's fields as elements "<Name>value</Name>" with "&", "<" and
// ">" escaped, for xml_field_value. Names: "Posiadacz_Imie",
// "Posiadacz_Nazwisko", "Posiadacz_Dowodu" (full name or company name),
// "Posiadacz_Kod", "Posiadacz_Miasto", "Posiadacz_Pesel", "Rodzaj_pojazdu",
// "Rodzaj_pojazdu_kod_ITS" (newer layout only), "A", "B", "D1", "D5" (the
// model, D.3 on the certificate), "E", "Rok_produkcji", "P.1", "P.2", "P.3",
// "S.1". A field the certificate marks as not applicable ("---") is empty.
//
// Empty text for anything that is not a certificate code: bad Base64, a
// declared length that is zero, odd or above the limit, data that does not
// decompress to exactly that length, too few fields. Never throws.
QString DecodeValueW(const QString& scanned_code);

}  // namespace scanning
