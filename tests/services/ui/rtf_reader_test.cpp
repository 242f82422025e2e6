// The RTF reader on small documents: what text comes out, how it is formatted
// and laid out, and what it refuses.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "services/ui/invoice_document.h"
#include "services/ui/rtf_reader.h"

using services::read_rtf;

namespace {

// The document's text with paragraph ends as "\n" and every other character as it is.
QString text_of(const QTextDocument& d) {
  QString raw = d.toRawText();
  raw.replace(QChar::ParagraphSeparator, u'\n');
  return raw;
}

QTextCharFormat format_at(const QTextDocument& d, const QString& word) {
  // A cursor's character format is that of the character before its position. Moving one past the
  // match's start therefore reads the word's first character.
  const QTextCursor found = d.find(word);
  EXPECT_FALSE(found.isNull()) << word.toStdString();
  QTextCursor c(found);
  c.setPosition(found.selectionStart() + 1);
  return c.charFormat();
}

QTextBlock block_with(const QTextDocument& d, const QString& word) {
  const QTextCursor found = d.find(word);
  EXPECT_FALSE(found.isNull()) << word.toStdString();
  return found.block();
}

// The name becomes the test's suffix through the lambda below. The RTF is read byte for byte as
// Latin-1, and the expected text is UTF-16.
struct TextCase {
  const char* name;
  const char* rtf;
  const char16_t* text;
};

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsAsExpected) {
  QTextDocument d;
  QString error;
  ASSERT_TRUE(read_rtf(QString::fromLatin1(GetParam().rtf), d, &error)) << error.toStdString();
  EXPECT_EQ(text_of(d), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, RtfText,
    ::testing::Values(
        TextCase{"CodePage1250", R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6 g\'ea\'9cl\'b9 ja\'9f\'f1 \'a3\'d3D\'8f})",
                 u"Zażółć gęślą jaźń ŁÓDŹ"},
        TextCase{"UnicodeWithFallback", R"({\rtf1\ansi\u321?\u243?d\u378? {\uc2\u322??}x \u322\'b3!})", u"Łódź łx ł!"},
        TextCase{"NegativeUnicode", R"({\rtf1 \u-3913?})", u"\uF0B7"},
        TextCase{"FontCharsetOverDocumentCodePage",
                 R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss\fcharset238 Arial CE;}{\f1\fcharset0 Arial;}}\f0 \'b3\f1 \'b3\'80})",
                 u"ł³€"},
        TextCase{"UnknownGroupsAreSkipped",
                 R"({\rtf1 a{\*\unknown tajne}b{\info{\title T}{\author A}}c{\stylesheet{\s0 Normal;}}d{\*\generator Writer;}e})",
                 u"abcde"},
        TextCase{"PictureIsSkipped", R"({\rtf1 a{\pict\pngblip 89504e470d0a}b})", u"ab"},
        TextCase{"FieldShowsItsResultOnly",
                 R"({\rtf1 {\field{\*\fldinst HYPERLINK "file:///etc/passwd"}{\fldrslt strona}}})", u"strona"},
        TextCase{"EscapedCharacters", R"({\rtf1 \{x\}\\y\~z\_w\-v})", u"{x}\\y\u00A0z\u2011wv"},
        TextCase{"BinaryDataIsNotText", R"({\rtf1 a\bin3 xyzb})", u"ab"},
        TextCase{"TabsAndLines", R"({\rtf1 a\tab b\line c\par d})", u"a\tb\u2028c\nd"},
        TextCase{"SpecialQuotesAndDashes", R"({\rtf1 \ldblquote x\rdblquote\emdash y\endash\bullet})",
                 u"\u201Cx\u201D\u2014y\u2013\u2022"},
        TextCase{"BracesOutOfBalance", R"({\rtf1 a}}}b)", u"ab"},
        TextCase{"CutShort", R"({\rtf1 {\b abc)", u"abc"},
        TextCase{"SourceLineBreaksAreNotText", "{\\rtf1 ab\r\ncd\nef\\\ngh}", u"abcdef\ngh"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST(RtfReader, CharacterFormatting) {
  QTextDocument d;
  ASSERT_TRUE(read_rtf(QStringLiteral(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red200\green0\blue0;})"
                                      R"(\f0\fs20 zwykly {\b gruby} {\i kursywa} {\ul podkreslony} {\f1\fs32\cf1 duzy}\plain\b0  koniec})"),
                       d));
  EXPECT_NE(format_at(d, "zwykly").fontWeight(), QFont::Bold);
  EXPECT_EQ(format_at(d, "gruby").fontWeight(), QFont::Bold);
  EXPECT_TRUE(format_at(d, "kursywa").fontItalic());
  EXPECT_TRUE(format_at(d, "podkreslony").fontUnderline());
  EXPECT_FALSE(format_at(d, "gruby").fontUnderline());
  EXPECT_DOUBLE_EQ(format_at(d, "zwykly").fontPointSize(), 10.0);
  const QTextCharFormat big = format_at(d, "duzy");
  EXPECT_DOUBLE_EQ(big.fontPointSize(), 16.0);
  EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Courier New"});
  EXPECT_EQ(big.foreground().color(), QColor(200, 0, 0));
  EXPECT_EQ(format_at(d, "zwykly").fontFamilies().toStringList(), QStringList{"Arial"});
  // \plain: back to 12 points in the default font.
  EXPECT_DOUBLE_EQ(format_at(d, "koniec").fontPointSize(), 12.0);
  // After \plain the text must not carry an anchor either.
  EXPECT_FALSE(format_at(d, "koniec").isAnchor());
}

TEST(RtfReader, ParagraphAlignmentIndentsAndTabStops) {
  QTextDocument d;
  ASSERT_TRUE(read_rtf(QStringLiteral(R"({\rtf1\ansi\ansicpg1250\pard\qr Do zap\'b3aty: 1 234,50 z\'b3\par)"
                                      R"(\pard\qc srodek\par\pard\li1440\sb240\tqr\tx9000 lewy\tab 12,00\par\pard zwykly\par})"),
                       d));
  EXPECT_EQ(block_with(d, QStringLiteral("Do zapłaty")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(block_with(d, "srodek").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QTextBlockFormat indented = block_with(d, "lewy").blockFormat();
  EXPECT_DOUBLE_EQ(indented.leftMargin(), 96.0);  // 1440 twips: one inch at 96 dots per inch
  // \sb240 is 240 / 15 = 16 pixels above the paragraph.
  EXPECT_DOUBLE_EQ(indented.topMargin(), 16.0);
  ASSERT_EQ(indented.tabPositions().size(), 1);
  EXPECT_EQ(indented.tabPositions()[0].type, QTextOption::RightTab);
  // \tqr\tx9000 gives one right-aligned tab at 9000 / 15 = 600 pixels.
  EXPECT_DOUBLE_EQ(indented.tabPositions()[0].position, 600.0);
  EXPECT_EQ(block_with(d, "zwykly").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_DOUBLE_EQ(block_with(d, "zwykly").blockFormat().leftMargin(), 0.0);
}

TEST(RtfReader, TwoColumnTable) {
  QTextDocument d;
  // \cellx gives each cell's right edge in twips, and \trgaph70 the gap inside each cell.
  // \clbrdrt\brdrs puts a single top border on the cells.
  ASSERT_TRUE(read_rtf(QStringLiteral(R"({\rtf1\ansi\ansicpg1250 przed\par)"
                                      R"(\trowd\trgaph70\clbrdrt\brdrs\cellx3000\cellx6000)"
                                      R"(\pard\intbl {\b Nazwa}\cell\pard\intbl\qr Kwota\cell\row)"
                                      R"(\trowd\trgaph70\clbrdrt\brdrs\cellx3000\cellx6000)"
                                      R"(\pard\intbl Us\'b3uga\cell\pard\intbl\qr 1 234,50\cell\row)"
                                      R"(\pard po\par})"),
                       d));
  const QTextCursor at = d.find(QStringLiteral("Usługa"));
  ASSERT_FALSE(at.isNull());
  QTextTable* table = at.currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  // Selects from the cell's first to its last cursor position, which yields the cell's text
  // without its separators.
  auto cell_text = [table](int r, int c) {
    QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
    cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
  };
  EXPECT_EQ(cell_text(0, 0), "Nazwa");
  EXPECT_EQ(cell_text(0, 1), "Kwota");
  EXPECT_EQ(cell_text(1, 0), QStringLiteral("Usługa"));
  EXPECT_EQ(cell_text(1, 1), "1 234,50");
  EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(format_at(d, "Nazwa").fontWeight(), QFont::Bold);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  // The first column ends at 3000 twips, which is 3000 / 15 = 200 pixels wide.
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 200.0);
  EXPECT_GT(table->format().border(), 0.0);
  // The text before and after stays outside the table.
  EXPECT_EQ(d.find("przed").currentTable(), nullptr);
  EXPECT_EQ(d.find("po").currentTable(), nullptr);
}

TEST(RtfReader, PageBreakStartsANewPage) {
  QTextDocument d;
  // Giving the document its invoice page first makes pageCount count real pages.
  services::prepare_invoice_page(d);
  ASSERT_TRUE(read_rtf(QStringLiteral(R"({\rtf1 strona pierwsza\par\page strona druga\par})"), d));
  // \page marks the paragraph that follows it, not the one before.
  EXPECT_EQ(block_with(d, "strona druga").blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_EQ(block_with(d, "strona pierwsza").blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
  EXPECT_EQ(d.pageCount(), 2);
}

TEST(RtfReader, DeepNestingIsRefusedAndLeavesNothing) {
  QTextDocument d;
  QString error;
  // Ten groups past the limit must make the whole read fail, with an error and an empty document
  // rather than a partly filled one.
  const QString deep = QStringLiteral("{\\rtf1 a") + QString(services::kMaxRtfGroupDepth + 10, u'{') + "x" +
                       QString(services::kMaxRtfGroupDepth + 10, u'}') + "}";
  EXPECT_FALSE(read_rtf(deep, d, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(d.isEmpty());
  // Nesting within the limit is read.
  const QString fine = QStringLiteral("{\\rtf1 a") + QString(50, u'{') + "x" + QString(50, u'}') + "}";
  // The same document is reused after the refusal, so a refused read must leave it usable.
  EXPECT_TRUE(read_rtf(fine, d));
}

TEST(RtfReader, OversizedDocumentIsRefused) {
  QTextDocument d;
  QString error;
  QString big = QStringLiteral("{\\rtf1 ");
  // The body alone equals the limit, so with "{\rtf1 " and the closing brace the text is eight
  // characters over.
  big.append(QString(services::kMaxRtfChars, u'x'));
  big.append(u'}');
  EXPECT_FALSE(read_rtf(big, d, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(d.isEmpty());
}

TEST(RtfReader, EndlessCellsStayWithinTheColumnLimit) {
  QTextDocument d;
  // Only one \cellx is declared, yet 500 cells follow in the row.
  QString rtf = QStringLiteral("{\\rtf1\\trowd\\cellx1000");
  for (int i = 0; i < 500; ++i) rtf += QStringLiteral("\\pard\\intbl c%1\\cell").arg(i);
  rtf += QStringLiteral("\\row}");
  ASSERT_TRUE(read_rtf(rtf, d));
  QTextTable* table = d.find("c0").currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_LE(table->columns(), services::kMaxRtfTableColumns);
  // The column count is capped, yet the last cell's text is still kept, so cells past the cap are
  // not dropped.
  EXPECT_FALSE(d.find("c499").isNull());
}
