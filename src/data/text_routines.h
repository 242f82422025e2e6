#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

// Small text helpers shared by every part of the program: trimming, splitting
// scripts and lists into tokens, reading numbers, amounts and dates out of
// portal text. They hold no state.
//
// A blank here is the character U+0020 only: tabs, line breaks and the
// no-break space U+00A0 are never blanks for these routines.

// Removes leading and trailing U+0020.
QString trim_spaces(const QString& text);
// Removes leading U+0020.
QString trim_left_spaces(const QString& text);
// Removes every U+0020.
QString remove_spaces(const QString& text);
// Removes every "&nbsp;" (exact, case-sensitive).
QString strip_nbsp_entity(const QString& text);
// Removes every U+00A0.
QString strip_nbsp_char(const QString& text);

// Equal when ASCII letters are compared without case; every other character
// must match exactly. Column and table names follow this rule, so a Polish
// letter never matches another by accident of Unicode case folding.
bool equal_ignoring_ascii_case(QStringView a, QStringView b);
// Case changes of the ASCII letters only (a-z, A-Z): Polish letters stay as
// they are, so "łada" never becomes "ŁADA". Portals and quotes mix Polish
// letters in both cases, and the matchers were tuned on this comparison.
QString ascii_upper(const QString& text);
QString ascii_lower(const QString& text);

// A number as the grids and editors show it: Polish decimal comma, the
// shortest form that reads back to the same value, no digit grouping (a
// grouped "1 234,5" would not be read back by the editors).
QString polish_number_text(double value);

// The characters before the first `ch`; the whole text when `ch` does not occur.
QString text_before_char(const QString& text, QChar ch);
// Returns text_before_char(text, ch), untrimmed. `text` keeps what follows the
// first `ch`, with blanks removed at both ends; when `ch` does not occur the
// whole text is returned as it is and `text` becomes empty.
QString take_token(QString& text, QChar ch);

// As text_before_char, with a separator string (first occurrence, case-sensitive).
// An empty separator is never found.
QString text_before_str(const QString& text, const QString& separator);
// As take_token, with a separator string; the rest starts after the separator.
// An empty separator is never found, so a loop over tokens always ends.
QString take_token_str(QString& text, const QString& separator);

// The characters 0-9 of a text, in their order; every other character dropped.
QString digit_characters(const QString& text);
// Every digit 0-9 of the text joined in order and read as a decimal number;
// other characters are skipped; no digit gives 0. Saturates at 2147483647.
int digits_to_int(const QString& text);
// trim_spaces, then the run of digits at the start as a decimal number; no
// leading digit gives 0 (so "-5" gives 0). Saturates at 2147483647.
int leading_int(const QString& text);

// A money text to a number: "1 234,56 zł" gives 1234.56, "brak" gives 0.
// Everything before the first digit is skipped (a sign too); after it digits
// and "." are kept, "," becomes ".", blanks are skipped and anything else ends
// the number. Never depends on the process locale.
double parse_amount(const QString& text);

// A date from the characters 1-4 (year), 6-7 (month) and 9-10 (day), each
// read by its leading digits; characters 5 and 8 are not looked at. The result
// is a day serial (see date_serial.h); no valid calendar date gives 0.
double date_from_iso_text(const QString& text);

// The program's own version as "major.minor.release.build".
QString get_own_version();

// All bytes of an in-memory stream decoded as Windows-1250, the code page the
// agents' Windows machines and the sibling programs write in.
QString stream_to_text(const QBuffer& stream);
QString stream_to_text(const QByteArray& bytes);
// Text to Windows-1250 bytes, the reverse of stream_to_text: every byte that
// stream_to_text gives a character for comes back as that byte; a character
// the code page cannot hold becomes "?" (one per character, also outside the
// basic plane).
QByteArray text_to_cp1250(const QString& text);

// The full path of the user's documents folder; the empty text when unknown.
QString get_documents_dir();
