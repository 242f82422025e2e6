/*
 * Checks the XML text helpers. xml_field_value returns the text after the first opening tag of a
 * case-sensitive name, up to the next "<" or the end of the data, with leading blanks dropped and
 * entities unescaped. xml_unescape makes a single pass per entity, and values escaped with
 * xml_escape read back unchanged through xml_field_value.
 */
#include <gtest/gtest.h>

#include "scanning/xml_fields.h"

using namespace scanning;

// "P" finds nothing even though "P.1" is present, so only an exact tag name matches.
TEST(XmlFields, ValueOfANamedField) {
  const QString data =
      "<Posiadacz_Imie>JAN</Posiadacz_Imie><Posiadacz_Miasto>  KRAK&amp;W</Posiadacz_Miasto>"
      "<A>KR 12345 </A><P.1>1598,00</P.1><S.1>5";
  struct Case {
    const char* name;
    QString value;
  };
  const Case cases[] = {
      {"Posiadacz_Miasto", "KRAK&W"},  // leading blanks dropped, entity replaced
      {"Posiadacz_Imie", "JAN"},
      {"A", "KR 12345 "},  // trailing blanks before "<" stay
      {"P.1", "1598,00"},
      {"S.1", "5"},            // the last field runs to the end
      {"posiadacz_imie", ""},  // names are case-sensitive
      {"Posiadacz_Kod", ""},
      {"P", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(xml_field_value(c.name, data), c.value) << c.name;
  EXPECT_EQ(xml_field_value("A", "<A>first</A><A>second</A>"), "first");
  EXPECT_EQ(xml_field_value("A", ""), "");
}

// "&amp;" is replaced last: "&amp;lt;" keeps its "&lt;" because that entity's pass has already
// run.
TEST(XmlFields, UnescapeReplacesInItsOrder) {
  struct Case {
    QString text;
    QString plain;
  };
  const Case cases[] = {
      {"&apos;&quot;&gt;&lt;&amp;", "'\"><&"},
      {"&amp;lt;", "&lt;"},  // one pass each: the "&lt;" that "&amp;" leaves stays
      {"&amp;amp;", "&amp;"},
      {"&lt;A&gt;", "<A>"},
      {"a & b", "a & b"},
      {"&unknown;", "&unknown;"},
  };
  for (const auto& c : cases) EXPECT_EQ(xml_unescape(c.text), c.plain) << c.text.toStdString();
}

// Each value contains "<" or "&", which would cut the field or be unescaped if xml_escape left
// them as they are.
TEST(XmlFields, EscapedValuesReadBackUnchanged) {
  for (const QString& value : {QString("R&K <SP. J.>"), QString("&amp;"), QString("a<B>c"), QString("x&lt;y")}) {
    const QString data = "<N>" + xml_escape(value) + "</N><M>other</M>";
    EXPECT_EQ(xml_field_value("N", data), value) << value.toStdString();
  }
}
