#include "portal/script/js_literal.h"

#include <gtest/gtest.h>

namespace {

struct LiteralCase {
  const char16_t* text;
  char16_t quote;
  const char16_t* expected;
};

class JsLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(JsLiteralTest, EncodesAsOneSafeLiteral) {
  const LiteralCase& c = GetParam();
  EXPECT_EQ(js_literal(QString::fromUtf16(c.text), QChar(c.quote)), QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Golden, JsLiteralTest,
    ::testing::Values(
        LiteralCase{u"", u'"', u"\"\""},
        LiteralCase{u"#login", u'"', u"\"#login\""},
        LiteralCase{u"input[name='kod']", u'"', u"\"input[name='kod']\""},
        LiteralCase{u"Firma \"ABC\"", u'"', u"\"Firma \\\"ABC\\\"\""},
        LiteralCase{u"it's", u'\'', u"'it\\'s'"},
        LiteralCase{u"say \"hi\"", u'\'', u"'say \"hi\"'"},
        LiteralCase{u"C:\\dir\\x", u'"', u"\"C:\\\\dir\\\\x\""},
        LiteralCase{u"a\r\nb\tc", u'"', u"\"a\\r\\nb\\tc\""},
        LiteralCase{u"x\u2028y\u2029z", u'"', u"\"x\\u2028y\\u2029z\""},
        LiteralCase{u"\u0001\u007f", u'"', u"\"\\u0001\\u007f\""},
        LiteralCase{u"</script><b>", u'"', u"\"<\\/script><b>\""},
        LiteralCase{u"a/b", u'"', u"\"a/b\""},
        LiteralCase{u"Zażółć gęślą jaźń ŁÓDŹ", u'"', u"\"Zażółć gęślą jaźń ŁÓDŹ\""},
        LiteralCase{u"\");alert(1);(\"", u'"', u"\"\\\");alert(1);(\\\"\""}));

// Only a double or a single quote is honoured; a backtick gives the double-quoted form.
TEST(JsLiteral, AnyOtherQuoteCharacterFallsBackToDoubleQuotes) {
  EXPECT_EQ(js_literal(QStringLiteral("a"), u'`'), QStringLiteral("\"a\""));
}

}  // namespace
