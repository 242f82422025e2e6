#include "portal/script/js_literal.h"

namespace {

void append_unicode_escape(QString& out, char16_t unit) {
  static const char kHex[] = "0123456789abcdef";
  out += QStringLiteral("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out += QChar(kHex[(unit >> shift) & 0xF]);
}

}  // namespace

QString js_literal(const QString& text, QChar quote) {
  if (quote != u'\'') quote = u'"';
  QString out;
  out.reserve(text.size() + 2);
  out += quote;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == quote.unicode()) {
      out += u'\\';
      out += quote;
    } else if (c == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u'\t') {
      out += QStringLiteral("\\t");
    } else if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
      // Line and paragraph separators end a line inside a literal in older engines.
      append_unicode_escape(out, c);
    } else if (c == u'/' && i > 0 && text[i - 1] == u'<') {
      // "</script>" must not close an inline script block if the code is ever embedded.
      out += QStringLiteral("\\/");
    } else {
      out += QChar(c);
    }
  }
  out += quote;
  return out;
}
