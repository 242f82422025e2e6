/*
 * Checks the shared text routines with gtest tables: trimming and splitting of script lines, digit
 * and amount reading, ISO date serials, code-page conversion and ASCII-only case changes. Most
 * tests loop over a local array of cases and stream the input text on failure, so the report names
 * the failing row. The amount table is shared by two tests, so the same expectations are checked
 * under the default numeric locale and again under a Polish one. A guard object restores the
 * previous locale afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <clocale>
#include <string>

#include "data/date_serial.h"
#include "data/text_routines.h"
#include "platform/version_info.h"

namespace {

// A single U+00A0 no-break space, built from its code point so the rows can show it is not treated
// like the ordinary blank U+0020.
const QString kNbsp = QString(QChar(0x00A0));

}  // namespace

// All three routines count only U+0020 as a blank. Tabs, CR/LF and no-break spaces survive at
// either end and inside the text, and an all-blank input becomes empty.
TEST(TextRoutines, TrimmingTouchesOnlyU0020) {
  struct Case {
    QString input, trimmed, left_trimmed, no_spaces;
  };
  const Case cases[] = {
      {"  ab c  ", "ab c", "ab c  ", "abc"},
      {"\tab\t", "\tab\t", "\tab\t", "\tab\t"},
      {" \tab\n ", "\tab\n", "\tab\n ", "\tab\n"},
      {kNbsp + "x" + kNbsp, kNbsp + "x" + kNbsp, kNbsp + "x" + kNbsp, kNbsp + "x" + kNbsp},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\r\n a ", "\r\n a", "\r\n a ", "\r\na"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_spaces(c.input), c.trimmed) << c.input.toStdString();
    EXPECT_EQ(trim_left_spaces(c.input), c.left_trimmed) << c.input.toStdString();
    EXPECT_EQ(remove_spaces(c.input), c.no_spaces) << c.input.toStdString();
  }
}

TEST(TextRoutines, NoBreakSpacesAreStrippedByTheirOwnRoutines) {
  EXPECT_EQ(strip_nbsp_entity("1&nbsp;050&nbsp;zł"), "1050zł");
  // The entity match is case-sensitive and needs the closing semicolon, so this text comes back
  // whole.
  EXPECT_EQ(strip_nbsp_entity("1&NBSP;050&nbsp"), "1&NBSP;050&nbsp");
  EXPECT_EQ(strip_nbsp_char("1" + kNbsp + "050" + kNbsp), "1050");
  // strip_nbsp_char removes only U+00A0 and leaves the ordinary blank.
  EXPECT_EQ(strip_nbsp_char("a b"), "a b");
}

// Without the separator the whole text is returned, and a separator at position 0 gives an empty
// text. text_before_str matches case-sensitively ("xy" is found, "XY" is not), and an empty
// separator counts as not found.
TEST(TextRoutines, TextBeforeCharAndSeparator) {
  EXPECT_EQ(text_before_char("abc|def|g", '|'), "abc");
  EXPECT_EQ(text_before_char("|abc", '|'), "");
  EXPECT_EQ(text_before_char("abc", '|'), "abc");
  EXPECT_EQ(text_before_char("", '|'), "");
  EXPECT_EQ(text_before_str("line1\r\nline2", "\r\n"), "line1");
  EXPECT_EQ(text_before_str("aXYbxyc", "xy"), "aXYb");
  EXPECT_EQ(text_before_str("abc", "zz"), "abc");
  EXPECT_EQ(text_before_str("abc", ""), "abc");
}

// The token comes back untrimmed, while the rest is trimmed of U+0020 in place. For example, "a, b
// ,c" gives "a" with rest "b ,c", then "b " with rest "c". With no separator the whole text is the
// token and the rest empties, and an empty text yields an empty token.
TEST(TextRoutines, TakeTokenKeepsTheTokenAndTrimsTheRest) {
  QString text = "a, b ,c";
  EXPECT_EQ(take_token(text, ','), "a");
  EXPECT_EQ(text, "b ,c");
  EXPECT_EQ(take_token(text, ','), "b ");
  EXPECT_EQ(text, "c");
  EXPECT_EQ(take_token(text, ','), "c");
  EXPECT_EQ(text, "");
  EXPECT_EQ(take_token(text, ','), "");
  EXPECT_EQ(text, "");
}

// A leading separator gives an empty token and a trailing one an empty rest. Tabs are not trimmed
// from the rest. Of two adjacent separators, only the first is consumed.
TEST(TextRoutines, TakeTokenTable) {
  struct Case {
    QString text;
    QChar ch;
    QString token, rest;
  };
  const Case cases[] = {
      {"x| y ", '|', "x", "y"},
      {"  whole  ", '|', "  whole  ", ""},
      {"|lead", '|', "", "lead"},
      {"a|", '|', "a", ""},
      {"a|\tb\t", '|', "a", "\tb\t"},
      {"a||b", '|', "a", "|b"},
  };
  for (const auto& c : cases) {
    QString text = c.text;
    EXPECT_EQ(take_token(text, c.ch), c.token) << c.text.toStdString();
    EXPECT_EQ(text, c.rest) << c.text.toStdString();
  }
}

TEST(TextRoutines, TakeTokenStrReadsScriptLines) {
  QString script = "line one\r\n   indented\r\nlast ";
  EXPECT_EQ(take_token_str(script, "\r\n"), "line one");
  EXPECT_EQ(take_token_str(script, "\r\n"), "indented");  // indentation is dropped
  EXPECT_EQ(take_token_str(script, "\r\n"), "last");  // trimmed when it became the rest
  EXPECT_EQ(script, "");

  QString single = "no line break here";
  EXPECT_EQ(take_token_str(single, "\r\n"), "no line break here");
  EXPECT_EQ(single, "");

  // A multi-character separator is consumed whole and only at its first occurrence; the blank
  // inside the rest stays.
  QString multi = "a::b:: c";
  EXPECT_EQ(take_token_str(multi, "::"), "a");
  EXPECT_EQ(multi, "b:: c");
}

// An empty separator counts as absent, so one call takes the whole text. The cap of 10 rounds
// keeps the loop finite should that change.
TEST(TextRoutines, EmptySeparatorIsNeverFoundSoLoopsEnd) {
  QString text = "abc";
  int rounds = 0;
  while (!text.isEmpty() && rounds < 10) {
    EXPECT_EQ(take_token_str(text, QString()), "abc");
    ++rounds;
  }
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(text, "");
}

// digits_to_int joins every ASCII digit anywhere in the text ("12-34 cm" gives 1234). leading_int
// reads only the digits after leading U+0020 blanks, so a sign or a tab first gives 0. Both
// saturate at 2147483647 instead of wrapping. In the row that starts with letters, digits_to_int
// runs past the limit, while leading_int finds no leading digit.
TEST(TextRoutines, NumberReaders) {
  struct Case {
    QString text;
    int digits, leading;
  };
  const Case cases[] = {
      {"12-34 cm", 1234, 12},
      {"abc", 0, 0},
      {" 7 drzwi", 7, 7},
      {"-5", 5, 0},
      {"\t7", 7, 0},
      {"", 0, 0},
      {"007", 7, 7},
      {QString::fromUtf8("١٢٣"), 0, 0},  // only 0-9 are digits
      {"2147483647", 2147483647, 2147483647},
      // Past the 32-bit limit both readers stay at the limit.
      {"2147483648", 2147483647, 2147483647},
      {"WVWZZZ1JZ3W386752 99999999999", 2147483647, 0},
      {"99999999999999999999 x", 2147483647, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(digits_to_int(c.text), c.digits) << c.text.toStdString();
    EXPECT_EQ(leading_int(c.text), c.leading) << c.text.toStdString();
  }
}

namespace {

// One parse_amount input and its expected value, compared with EXPECT_DOUBLE_EQ.
struct AmountCase {
  QString text;
  double amount;
};

// parse_amount skips to the first digit and joins digit groups split by blanks, U+00A0 or the
// &nbsp; entity. It takes the last comma or point as the decimal mark, drops any sign and stops at
// any other character. A text without digits gives 0.
const AmountCase kAmountCases[] = {
    {QString::fromUtf8("1 234,56 zł"), 1234.56},
    {QString::fromUtf8("Składka: 987 zł"), 987.0},
    {"OC: 1&nbsp;050,00", 1050.0},
    {"brak", 0.0},
    {"", 0.0},
    {QString::fromUtf8("0,00 zł"), 0.0},
    {"1" + kNbsp + "050,50", 1050.5},
    {"-12,50", 12.5},                            // the sign is not part of the amount
    {"OC 2024: 1 234,56", 2024.0},               // ":" ends the number
    {"1.234,56", 1234.56},                       // only the last point is the decimal one
    {"1,234.56", 1234.56},
    {"1234.", 1234.0},
    {"12\t34", 12.0},                            // a tab is not a blank
    {QString("1") + QChar(0x202F) + "234", 1.0},  // nor a narrow no-break space
    {"  3.5 PLN", 3.5},
    {"9 999 999,99", 9999999.99},
};

// Both the plain test and the locale-switched test call this, so they check the very same rows.
void expect_amount_table() {
  for (const auto& c : kAmountCases)
    EXPECT_DOUBLE_EQ(parse_amount(c.text), c.amount) << c.text.toStdString();
}

// Restores the numeric locale however the test ends.
class NumericLocale {
 public:
  // The current LC_NUMERIC name is copied into a std::string before switching, because the pointer
  // setlocale returns may be overwritten by the next call. ok_ records whether the requested
  // locale exists.
  explicit NumericLocale(const char* name) : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  // Runs on every exit path, including GTEST_SKIP and failed assertions, so later tests see the
  // original locale.
  ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

}  // namespace

TEST(TextRoutines, ParseAmountTable) { expect_amount_table(); }

// The same table must pass when the C library's decimal mark is a comma. If the locale is not
// installed, the test is skipped instead of failing.
TEST(TextRoutines, ParseAmountIgnoresAPolishNumericLocale) {
  NumericLocale polish("pl_PL.UTF-8");
  if (!polish.ok()) GTEST_SKIP() << "pl_PL.UTF-8 is not installed (scripts/install_deps.sh makes it)";
  expect_amount_table();
}

TEST(TextRoutines, ParseAmountOfAbsurdlyLongDigitsIsZeroNotACrash) {
  // 400 nines lie past the largest double (about 1.8e308) and must give 0, while 300 nines still
  // fit and give more than 1e299.
  EXPECT_EQ(parse_amount(QString(400, '9')), 0.0);
  EXPECT_GT(parse_amount(QString(300, '9')), 1e299);
}

// date_from_iso_text reads year, month and day from fixed positions, returns the serial of
// to_serial, or 0 for an invalid date. In "2019-1-12" the month field is "1-" and the day field is
// "2", giving 2 January. "/" works as a separator, anything after the day is ignored, and year
// 0000 is refused.
TEST(TextRoutines, DateFromIsoText) {
  struct Case {
    QString text;
    QDate date;  // invalid: the result is 0
  };
  const Case cases[] = {
      {"2019-11-12", QDate(2019, 11, 12)},
      {"2019/11/12", QDate(2019, 11, 12)},
      {"2019-11-12T10:30:00", QDate(2019, 11, 12)},
      {"2019-1-12", QDate(2019, 1, 2)},
      {"2019-02-30", QDate()},
      {"", QDate()},
      {"0000-01-01", QDate()},
      {"abcd-ef-gh", QDate()},
      {"2019-11", QDate()},
      {"2024-02-29", QDate(2024, 2, 29)},
      {" 2019-11-12", QDate()},  // positions are fixed: " 201" is no year
  };
  for (const auto& c : cases) {
    const double expected = c.date.isValid() ? to_serial(c.date) : 0.0;
    EXPECT_EQ(date_from_iso_text(c.text), expected) << c.text.toStdString();
  }
  // One absolute value pins to_serial itself: 2019-11-12 is day 43781.
  EXPECT_EQ(date_from_iso_text("2019-11-12"), 43781.0);
}

// The version is the four build numbers joined by points, so it splits into exactly four parts and
// its first part is the major number.
TEST(TextRoutines, OwnVersionHasFourNumbersFromTheBuild) {
  const QString version = get_own_version();
  EXPECT_EQ(version, QStringLiteral("%1.%2.%3.%4")
                         .arg(VELMARO_VERSION_MAJOR)
                         .arg(VELMARO_VERSION_MINOR)
                         .arg(VELMARO_VERSION_PATCH)
                         .arg(VELMARO_VERSION_TWEAK));
  EXPECT_EQ(version.split('.').size(), 4);
  EXPECT_EQ(text_before_char(version, '.'), QString::number(VELMARO_VERSION_MAJOR));
}

TEST(TextRoutines, StreamToTextDecodesWindows1250) {
  QByteArray bytes("Za\xbf\xf3\xb3\xe6 g\xea\x9c\x6c\xb9 ja\x9f\xf1", -1);
  bytes += QByteArray("\xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf \x80\x81\xa0", 13);
  QBuffer buffer(&bytes);
  EXPECT_EQ(stream_to_text(buffer),
            QString::fromUtf8("Zażółć gęślą jaźń") + QString::fromUtf8("ĄĆĘŁŃÓŚŹŻ €") +
                QChar(0x0081) + QChar(0x00A0));
  // Empty input gives empty text, and a zero byte inside the data is kept as U+0000 instead of
  // ending the text.
  EXPECT_EQ(stream_to_text(QByteArray()), "");
  EXPECT_EQ(stream_to_text(QByteArray("a\0b", 3)), QString("a") + QChar(0) + "b");
}

TEST(TextRoutines, TextToCp1250ReversesStreamToText) {
  QByteArray every_byte;
  // Feeding all 256 byte values through stream_to_text and back shows that text_to_cp1250 restores
  // every byte exactly.
  for (int b = 0; b < 256; ++b) every_byte.append(static_cast<char>(b));
  EXPECT_EQ(text_to_cp1250(stream_to_text(every_byte)), every_byte);
  EXPECT_EQ(text_to_cp1250(QString::fromUtf8("Zażółć gęślą jaźń €")),
            QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9c\x6c\xb9 ja\x9f\xf1 \x80"));
  // Outside the code page: one "?" per character, also beyond the basic plane.
  EXPECT_EQ(text_to_cp1250(QString::fromUtf8("a€ж😀b")), QByteArray("a\x80??b"));
}

TEST(TextRoutines, DocumentsDirIsAnAbsolutePath) {
  const QString dir = get_documents_dir();
  // ASSERT stops the test here, so an empty result is not also reported as a relative path.
  ASSERT_FALSE(dir.isEmpty());
  EXPECT_TRUE(QDir::isAbsolutePath(dir));
}

// Only the ASCII letters fold. "Ł" against "ł" stays unequal, and "_" against "-" differs.
TEST(TextRoutines, EqualIgnoringAsciiCaseFoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"opis", "OPIS", true},     {"Rodzaj_Poj", "rodzaj_poj", true}, {"", "", true},
      {"opis", "opisy", false},   {"Łódź", "łódź", false},            {"Łódź", "Łódź", true},
      {"a_b", "a-b", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(equal_ignoring_ascii_case(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal)
        << c.a << " / " << c.b;
}

// Only a-z and A-Z change case. Polish letters, "ß" and "é" keep theirs, so "łada" becomes "łADA",
// as the last check confirms.
TEST(TextRoutines, AsciiCaseChangesTouchAsciiLettersOnly) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {{"żółw Golf", "żółW GOLF", "żółw golf"},
                        {"łada", "łADA", "łada"},
                        {"", "", ""},
                        {"Golf 1.6 tdi", "GOLF 1.6 TDI", "golf 1.6 tdi"},
                        {"ß é", "ß é", "ß é"},
                        {"MERCEDES-BENZ ŁÓDŹ", "MERCEDES-BENZ ŁÓDŹ", "mercedes-benz ŁÓdŹ"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ascii_upper(QString::fromUtf8(c.in)), QString::fromUtf8(c.upper)) << c.in;
    EXPECT_EQ(ascii_lower(QString::fromUtf8(c.in)), QString::fromUtf8(c.lower)) << c.in;
  }
  EXPECT_NE(ascii_upper(QString::fromUtf8("łada")), QString::fromUtf8("ŁADA"));
}

// A comma is the decimal mark, there is no thousands grouping, whole values get no fraction part,
// and the minus sign is kept.
TEST(TextRoutines, PolishNumberTextHasADecimalCommaAndNoGrouping) {
  EXPECT_EQ(polish_number_text(77.2), "77,2");
  EXPECT_EQ(polish_number_text(105), "105");
  EXPECT_EQ(polish_number_text(1234567.25), "1234567,25");
  EXPECT_EQ(polish_number_text(-0.5), "-0,5");
}
