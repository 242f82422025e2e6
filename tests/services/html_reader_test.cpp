// Our reader of HTML from outside: what an ordinary change list or invoice
// keeps, and what hostile markup (nesting thousands deep, a mebibyte of
// elements or text, scripts, broken tags) is brought down to.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "services/html_reader.h"
#include "services/html_tokenizer.h"

using services::HtmlBounds;
using services::HtmlToken;
using services::kChangeListHtmlBounds;
using services::read_html;

namespace {

// What the reader wrote, read back: whether every element is closed in
// order and is one the reader may write, how deep tables and lists go, how
// many elements there are and the text.
struct Shape {
  // Turns false on any of three faults: a tag name outside the written list, an end tag that does
  // not match the innermost open element, or elements still open once the tokens run out.
  bool well_formed = true;
  // The last offending tag name, with a leading "/" when it was a mismatched end tag; the tests
  // print it when well_formed fails.
  QString stray;
  // The most table elements open at one time, not the count of tables written; two tables side by
  // side give 1.
  int table_depth = 0;
  int list_depth = 0;
  // Counts every start tag, br and hr included, so it can be compared with the reader's own
  // element count.
  int elements = 0;
  // Every text token joined as it comes, with nothing put between them.
  QString text;
};

// Replays the reader's output through the same tokenizer, keeping a stack of open element names
// that each end tag must pop in order.
Shape shape_of(const QString& html) {
  // Any tag outside this list still goes on through the stack checks below; it only spoils
  // well_formed and sets stray.
  static const QStringList kWritten = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "b",  "i",  "u",
                                       "ul", "ol", "li", "table", "tr", "td", "th", "br", "hr"};
  Shape s;
  QStringList open;
  services::HtmlTokenizer tokens(html);
  // The tokenizer signals the end with an End token, so the loop stops there rather than on an
  // empty name.
  for (HtmlToken t = tokens.next(); t.kind != HtmlToken::Kind::End; t = tokens.next()) {
    if (t.kind == HtmlToken::Kind::Text) {
      s.text += t.text;
      continue;
    }
    // Runs for start and end tags alike, so a stray closing name is caught here as well.
    if (!kWritten.contains(t.name)) {
      s.well_formed = false;
      s.stray = t.name;
    }
    if (t.kind == HtmlToken::Kind::StartTag) {
      ++s.elements;
      // These two take no end tag, so they are counted but never pushed; pushing them would leave
      // the stack unbalanced at the end.
      if (t.name == "br" || t.name == "hr") continue;
      open << t.name;
      // Depth is the number of matching names on the stack, so open = table, tr, td, table gives a
      // table depth of 2; ul and ol together make up the list depth.
      s.table_depth = std::max<int>(s.table_depth, open.count("table"));
      s.list_depth = std::max<int>(s.list_depth, open.count("ul") + open.count("ol"));
    } else if (open.isEmpty() || open.takeLast() != t.name) {
      s.well_formed = false;
      s.stray = "/" + t.name;
    }
  }
  // Anything left on the stack means some element was never closed.
  if (!open.isEmpty()) s.well_formed = false;
  return s;
}

// Reserving the whole length first lets the appends fill one buffer, which matters for inputs of a
// mebibyte.
QString repeated(const QString& piece, qsizetype times) {
  QString out;
  out.reserve(piece.size() * times);
  for (qsizetype i = 0; i < times; ++i) out += piece;
  return out;
}

// `depth` levels of `open`, the text at the bottom, and the levels closed.
QString nested(const QString& open, const QString& close, qsizetype depth, const QString& bottom) {
  // For example nested("<b>", "</b>", 2, "x") gives "<b><b>x</b></b>".
  return repeated(open, depth) + bottom + repeated(close, depth);
}

// Levels of `open` up to a mebibyte, never closed.
QString nested_to_a_mebibyte(const QString& open) { return repeated(open, 1024 * 1024 / open.size()); }

// html is the input and kept the exact output expected, both UTF-8; the output must also come back
// uncut.
struct KeptCase {
  const char* name;
  const char* html;
  const char* kept;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class WhatIsKept : public ::testing::TestWithParam<KeptCase> {};

}  // namespace

// Besides the exact text, the output must be well-formed and its start tags must agree with the
// element count the reader reports.
TEST_P(WhatIsKept, IsTheMarkupAChangeListNeeds) {
  // These are the same bounds the hostile cases use, so every ordinary case must fit inside them
  // with nothing cut.
  const services::ReadHtml read = read_html(QString::fromUtf8(GetParam().html), kChangeListHtmlBounds);
  EXPECT_EQ(read.html, QString::fromUtf8(GetParam().kept));
  EXPECT_FALSE(read.cut);
  const Shape shape = shape_of(read.html);
  EXPECT_TRUE(shape.well_formed) << shape.stray.toStdString();
  EXPECT_EQ(shape.elements, read.elements);
}

// Cases show attributes reduced to border and a lower-cased align, tbody dropped, crossing inline
// tags split and reopened, stray end tags ignored, and bad entities kept as text or turned into
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    HtmlReader, WhatIsKept,
    ::testing::Values(
        KeptCase{"ParagraphsHeadingsBoldAndAList",
                 "<h2>Wersja 6.0</h2>\n<p>Nowe <b>kalkulatory</b> i <i>poprawki</i>:</p>\n<ul>\n"
                 "<li>Warta &amp; Allianz</li>\n<li><u>TUW</u></li>\n</ul>",
                 "<h2>Wersja 6.0</h2><p>Nowe <b>kalkulatory</b> i <i>poprawki</i>:</p>"
                 "<ul><li>Warta &amp; Allianz</li><li><u>TUW</u></li></ul>"},
        KeptCase{"ASimpleTable",
                 "<table border=1 cellpadding=4 style=\"width:900px\"><tbody><tr><th>Moduł</th><th align=right>"
                 "Zmiana</th></tr>\n<tr><td>Faktury</td><td align=\"RIGHT\">PDF</td></tr></tbody></table>",
                 "<table border=\"1\"><tr><th>Moduł</th><th align=\"right\">Zmiana</th></tr>"
                 "<tr><td>Faktury</td><td align=\"right\">PDF</td></tr></table>"},
        KeptCase{"ParagraphsInsideAnItem", "<ol><li><p>Pierwszy</p><p>ciąg dalszy</p></li></ol>",
                 "<ol><li>Pierwszy<p>ciąg dalszy</p></li></ol>"},
        KeptCase{"AListInsideAList", "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>",
                 "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>"},
        KeptCase{"LineBreaksRulesAlignmentAndPreformattedText",
                 "<center>Środek</center><h1 align=right>Tytuł</h1>a<br>b<hr><pre>x\n  y</pre>",
                 "<p align=\"center\">Środek</p><h1 align=\"right\">Tytuł</h1><p>a<br />b</p><hr />"
                 "<p style=\"white-space: pre-wrap\">x\n  y</p>"},
        KeptCase{"EntitiesDecoded",
                 "<p>a&nbsp;b &lt;c&gt; &#261;&#x107;&#X119; &euro; &amp;amp; &bogus; &#150; &eogon; &amp &#0; "
                 "&#x110000; &#55296;</p>",
                 "<p>a\u00a0b &lt;c&gt; ąćę € &amp;amp; &amp;bogus; – ę &amp;amp \ufffd \ufffd \ufffd</p>"},
        KeptCase{"ScriptsStylesPicturesAndLinksDropped",
                 "<html><head><title>Tytuł</title><style>p { color: red }</style>"
                 "<link rel=stylesheet href=\"http://x/s.css\"></head><body>"
                 "<script>document.write('<p>x</p>')</script><p>Tekst<img src=\"http://x/y.png\" alt=\"obraz\"> "
                 "<a href=\"http://x/\">odnośnik</a><font color=red> czerwony</font></p>"
                 "<iframe src=\"http://x/\"><p>ramka</p></iframe><textarea><b>pole</b></textarea></body></html>",
                 "<p>Tekst odnośnik czerwony</p>"},
        KeptCase{"InlineElementsCrossingEachOther", "<p>a<b>b<i>c</b>d</i>e",
                 "<p>a<b>b</b><b><i>c</i></b><i>d</i>e</p>"},
        KeptCase{"UnclosedItemsAndStrayEndTags", "</td></tr></table></ul></li></p>x<ul><li>a<li>b",
                 "<p>x</p><ul><li>a</li><li>b</li></ul>"},
        KeptCase{"TagsCutByTheEndALoneBracketAndComments", "a < b <!-- <table> --> c<!--> d<?xml x?><!DOCTYPE html> e<b",
                 "<p>a &lt; b  c d e</p>"},
        KeptCase{"TextOutsideCellsAndItems", "<table>x<tr>y</table><ul>z</ul>",
                 "<table><tr><td>x</td></tr><tr><td>y</td></tr></table><ul><li>z</li></ul>"},
        KeptCase{"EmptyTablesAndRows", "<table></table><table><tr></tr></table>",
                 "<table></table><table><tr></tr></table>"},
        KeptCase{"AnUnquotedOrUnendedAttribute", "<p align=center title='a>b'>x</p><td align=\"right>y",
                 "<p align=\"center\">x</p>"},
        KeptCase{"Nothing", "", ""}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

namespace {

// table_depth and list_depth are the exact maxima expected in the output, and cut is whether the
// reader reports that it stopped early.
struct HostileCase {
  const char* name;
  QString html;
  int table_depth;
  int list_depth;
  bool cut;
  // Text that must still be there (the bottom of the nesting), if any.
  const char* kept_text = "";
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileMarkup : public ::testing::TestWithParam<HostileCase> {};

// One table level opens three elements, so 5000 levels are 15000 start tags before any text.
const QString kTableLevel = QStringLiteral("<table><tr><td>");
const QString kTableEnd = QStringLiteral("</td></tr></table>");

}  // namespace

// Whatever the nesting, what is written goes no deeper than the bounds, is
// well-formed and holds no more elements and text than they allow.
TEST_P(HostileMarkup, IsBroughtWithinTheBounds) {
  const HostileCase& c = GetParam();
  // A reference to the shared bounds, so the checks below compare against the very limits the
  // reader was given.
  const HtmlBounds& bounds = kChangeListHtmlBounds;
  const services::ReadHtml read = read_html(c.html, bounds);
  const Shape shape = shape_of(read.html);
  EXPECT_TRUE(shape.well_formed) << shape.stray.toStdString();
  EXPECT_EQ(shape.table_depth, c.table_depth);
  EXPECT_EQ(shape.list_depth, c.list_depth);
  EXPECT_EQ(read.cut, c.cut);
  // Neither count may go past its bound, however much input there was.
  EXPECT_LE(read.elements, bounds.max_elements);
  EXPECT_LE(read.text_chars, bounds.max_text_chars);
  // The one element past the bound: the ellipsis that says the text was cut.
  EXPECT_EQ(shape.elements, read.elements + (read.cut ? 1 : 0));
  // An empty kept_text is contained in any text, so the cases that leave it at its default check
  // nothing here.
  EXPECT_TRUE(shape.text.contains(QString::fromUtf8(c.kept_text))) << c.kept_text;
  if (read.cut) {
    // The cut marker must come last, so nothing from later in the input is written after it.
    EXPECT_TRUE(read.html.endsWith(QStringLiteral("<p>\u2026</p>")));
  }
}

// Tables always come out one deep with their bottom text kept, while lists stop at four levels;
// the deep list cases expect a bullet and a space in the text, and an unclosed comment or script
// swallows everything after it without any cut.
INSTANTIATE_TEST_SUITE_P(
    HtmlReader, HostileMarkup,
    ::testing::Values(
        HostileCase{"Tables40Deep", nested(kTableLevel, kTableEnd, 40, "dno"), 1, 0, false, "dno"},
        HostileCase{"Tables5000Deep", nested(kTableLevel, kTableEnd, 5000, "dno"), 1, 0, false, "dno"},
        HostileCase{"TablesToAMebibyte", nested_to_a_mebibyte(kTableLevel) + "dno", 1, 0, false, "dno"},
        HostileCase{"TablesWithTextAtEveryLevel", nested(QStringLiteral("<table><tr><td>a<td>b"), kTableEnd, 5000, ""),
                    1, 0, true, "a b"},
        HostileCase{"Lists5000Deep", nested(QStringLiteral("<ul><li>"), QStringLiteral("</li></ul>"), 5000, "dno"), 0,
                    4, true, "\u2022 "},
        HostileCase{"ListsToAMebibyte", nested_to_a_mebibyte(QStringLiteral("<ol><li>x")), 0, 4, true, "\u2022 x"},
        HostileCase{"TablesAndListsInTurn", nested_to_a_mebibyte(QStringLiteral("<table><tr><td><ul><li>")) + "dno", 1,
                    4, true},
        HostileCase{"BlocksAndBoldToAMebibyte",
                    nested_to_a_mebibyte(QStringLiteral("<div><blockquote><b><i>")) + "dno", 0, 0, false, "dno"},
        HostileCase{"LineBreaksBeyondTheElementBound", repeated(QStringLiteral("<br>"), 10000), 0, 0, true},
        HostileCase{"TextBeyondItsBound", repeated(QStringLiteral("x"), 100000), 0, 0, true},
        HostileCase{"AWideRow",
                    "<table><tr>" + repeated(QStringLiteral("<td>k</td>"), 40) + "<td>ostatnia</td></tr></table>", 1,
                    0, false, "ostatnia"},
        HostileCase{"AnUnclosedComment", "<p>a</p><!-- <p>b</p>" + repeated(QStringLiteral("<p>x"), 100000), 0, 0,
                    false, "a"},
        HostileCase{"AnUnclosedScript", "<p>a</p><script>" + repeated(QStringLiteral("<p>x</script"), 100000), 0, 0,
                    false, "a"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Only max_table_columns cells may be written, yet the text of all 40 must still be there.
TEST(HtmlReader, AWideRowKeepsItsColumnsBoundAndAllItsText) {
  const QString row = repeated(QStringLiteral("<td>k</td>"), 40);
  const services::ReadHtml read = read_html("<table><tr>" + row + "</tr></table>", kChangeListHtmlBounds);
  // Counting "<td>" in the output gives the number of cells written, since the reader writes cells
  // without attributes.
  EXPECT_EQ(read.html.count(QStringLiteral("<td>")), kChangeListHtmlBounds.max_table_columns);
  EXPECT_EQ(shape_of(read.html).text.count(u'k'), 40);
}

// Each bound is checked for being reached exactly, not merely for not being passed.
TEST(HtmlReader, TheElementAndTextBoundsAreExact) {
  const services::ReadHtml breaks = read_html(repeated(QStringLiteral("<br>"), 10000), kChangeListHtmlBounds);
  EXPECT_EQ(breaks.elements, kChangeListHtmlBounds.max_elements);
  const services::ReadHtml text = read_html(repeated(QStringLiteral("x"), 100000), kChangeListHtmlBounds);
  EXPECT_EQ(text.text_chars, kChangeListHtmlBounds.max_text_chars);
  // A character outside the basic plane is never cut in half.
  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
  // One x short of the text bound leaves room for only one QChar, so the pair cannot fit whole.
  const services::ReadHtml pair = read_html(repeated(QStringLiteral("x"), kChangeListHtmlBounds.max_text_chars - 1) + emoji,
                                            kChangeListHtmlBounds);
  // The count stays one short of the bound, because both halves are dropped rather than one.
  EXPECT_EQ(pair.text_chars, kChangeListHtmlBounds.max_text_chars - 1);
  // emoji[0] is the first half of the pair; it must not be written on its own.
  EXPECT_FALSE(pair.html.contains(emoji[0]));
}

TEST(HtmlReader, TheDepthBoundsAreTheCallers) {
  // Only the two depths are set, so every other bound keeps the default that HtmlBounds gives it.
  const HtmlBounds flat{.max_table_depth = 1, .max_list_depth = 1};
  // Three table levels, each holding three list levels, with "dno" at the very bottom.
  const QString html = nested(kTableLevel, kTableEnd, 3, nested("<ul><li>", "</li></ul>", 3, "dno"));
  const Shape shape = shape_of(read_html(html, flat).html);
  EXPECT_EQ(shape.table_depth, 1);
  EXPECT_EQ(shape.list_depth, 1);
  EXPECT_TRUE(shape.text.contains("dno"));
}

// Qt lays a paragraph out whole, at a cost that grows faster than its
// length: a long one goes on in a new paragraph of its kind, after a blank
// where there is one, with its formatting.
TEST(HtmlReader, ALongParagraphGoesOnInANewOne) {
  // A block may hold at most 10 characters before the text goes on in a new block.
  const HtmlBounds bounds{.max_block_chars = 10};
  // "abcd efgh ijkl" is 14 characters; the break falls after the blank that ends "abcd efgh " at
  // 10, and the rest starts a second h3.
  EXPECT_EQ(read_html(QStringLiteral("<h3>abcd efgh ijkl</h3>"), bounds).html,
            QStringLiteral("<h3>abcd efgh </h3><h3>ijkl</h3>"));
  // With no blank in 15 characters the split comes at exactly 10, after "abcdefghij"; the bold is
  // opened again in the new paragraph, and loose inline text is wrapped in p.
  EXPECT_EQ(read_html(QStringLiteral("<b>abcdefghijklmno</b>"), bounds).html,
            QStringLiteral("<p><b>abcdefghij</b></p><p><b>klmno</b></p>"));
  // Inside a list item the rest goes into a p within the same item, not into a new item.
  EXPECT_EQ(read_html(QStringLiteral("<ul><li>abcdefghijklmno</ul>"), bounds).html,
            QStringLiteral("<ul><li>abcdefghij<p>klmno</p></li></ul>"));
}
