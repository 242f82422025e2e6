#include "matching/matching_scripts.h"

#include "portal/script/js_literal.h"
#include "portal/script/page_commands.h"

namespace matching::scripts {

namespace {

QString dq(const QString& text) { return js_literal(text, u'"'); }
QString sq(const QString& text) { return js_literal(text, u'\''); }

// The part shared by the three list requests, from the null test on.
QString list_reader_tail(const QString& tag, const QString& delay) {
  return page_commands::option_list_reply(tag) + QStringLiteral("},") + delay_or_default(delay) +
         QStringLiteral(");");
}

QString event_piece(const QString& finder, const char* event) {
  return finder + QStringLiteral(".dispatchEvent(new Event(\"") + QLatin1String(event) +
         QStringLiteral("\", { \"bubbles\": true }))");
}

QString by_selector(const QString& selector) { return QStringLiteral("document.querySelector(") + dq(selector) + u')'; }
QString by_id(const QString& id) { return QStringLiteral("document.getElementById(") + dq(id) + u')'; }

}  // namespace

QString delay_or_default(const QString& delay) {
  if (delay.isEmpty() || delay.size() > 6) return QStringLiteral("500");
  for (QChar c : delay) {
    if (c < u'0' || c > u'9') return QStringLiteral("500");
  }
  return delay;
}

QString list_by_selector(const QString& selector, const QString& tag, const QString& delay) {
  return QStringLiteral("setTimeout(function(){var x = document.querySelector(") + sq(selector) +
         QStringLiteral(");") + list_reader_tail(tag, delay);
}

QString list_by_id(const QString& element_id, const QString& tag, const QString& delay) {
  return QStringLiteral("setTimeout(function(){var x = document.getElementById(") + sq(element_id) +
         QStringLiteral(");") + list_reader_tail(tag, delay);
}

QString list_by_attribute(const QString& attribute, const QString& value, const QString& tag,
                          const QString& delay) {
  return page_commands::attribute_finder() +
         QStringLiteral("setTimeout(function(){var xx=getElementsWithAttributeValue(") + dq(attribute) + u',' + dq(value) + QStringLiteral("); ") + QStringLiteral("var x=xx[0]; ") +
         list_reader_tail(tag, delay);
}

QStringList set_value(const QString& selector, const QString& value) {
  const QString x = by_selector(selector);
  return {event_piece(x, "focus"), x + QStringLiteral(".value=") + dq(value), event_piece(x, "change"),
          event_piece(x, "blur")};
}

QStringList set_value_id(const QString& element_id, const QString& value) {
  const QString x = by_id(element_id);
  return {event_piece(x, "focus"), x + QStringLiteral(".value=") + dq(value), event_piece(x, "input"),
          event_piece(x, "change"), event_piece(x, "blur")};
}

QStringList set_option(const QString& selector, const QString& value) {
  QStringList pieces;
  for (int k : {1, 0}) {
    pieces << QStringLiteral("var x=document.querySelector(") + dq(selector) + QStringLiteral("); ") +
                  QStringLiteral("var opt= x.options[%1]; ").arg(k) + QStringLiteral("opt.value =  ") + dq(value) +
                  QStringLiteral("; ") + QStringLiteral("opt.text = ") + dq(value) + QStringLiteral("; ") +
                  QStringLiteral("x.value=") + dq(value) + QStringLiteral("; ") +
                  QStringLiteral("x.dispatchEvent(new Event(\"change\", { \"bubbles\": true }));");
  }
  return pieces;
}

QStringList click(const QString& selector) { return page_commands::click(selector); }

QStringList search_pick(const QString& box, const QString& item, const QString& value) {
  const QString x = by_selector(box);
  QStringList pieces = click(box);
  pieces << QStringLiteral("var element = document.querySelector(") + dq(item) + QStringLiteral(");") +
                QStringLiteral("if (document.createEvent) ") +
                QStringLiteral("{element.dispatchEvent(new Event(\"mousedown\"));}") +
                QStringLiteral("else {element.fireEvent(\"onmousedown\", event);}");
  pieces << event_piece(x, "focus") << x + QStringLiteral(".value=") + dq(value) << event_piece(x, "change");
  pieces << x + QStringLiteral(".blur();");
  return pieces;
}

}  // namespace matching::scripts
