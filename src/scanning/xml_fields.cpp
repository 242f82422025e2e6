/*
 * Reads element values out of the decoded certificate text and converts between raw text and its
 * entity form. xml_field_value finds an element by its exact mark, skips the name, and unescapes
 * the value up to the next "<".
 */
#include "scanning/xml_fields.h"

#include "data/text_routines.h"

namespace scanning {

QString xml_field_value(const QString& name, const QString& data) {
  const QString mark = u'<' + name + u'>';
  const qsizetype at = data.indexOf(mark);
  if (at < 0) return QString();
  // `rest` starts just after "<", so the first take_token drops the name and its ">".
  QString rest = data.mid(at + 1);
  take_token(rest, u'>');
  return xml_unescape(take_token(rest, u'<'));
}

QString xml_unescape(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  // "&amp;" is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
  out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return out;
}

QString xml_escape(const QString& text) {
  QString out = text;
  // "&" is escaped first; otherwise the "&" in the newly written "&lt;" and "&gt;" would be
  // escaped again.
  out.replace(u'&', QStringLiteral("&amp;"));
  out.replace(u'<', QStringLiteral("&lt;"));
  out.replace(u'>', QStringLiteral("&gt;"));
  return out;
}

}  // namespace scanning
