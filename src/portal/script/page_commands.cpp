/*
 * Builds the JavaScript source of the script commands that fill, click and read portal pages.
 * Small helpers quote every inserted text with js_literal (dq in double, sq in single quotes),
 * look elements up by selector, id or attribute, and create bubbling events; the public builders
 * join them into lists of pieces the caller runs in order. Several pieces rely on names set
 * earlier in the same piece or on the page: click_code expects anchorObj, reading_code and
 * option_list_reply expect x, and answers go through the page's myextension bridge.
 */
#include "portal/script/page_commands.h"

#include <QLocale>

#include "data/text_routines.h"
#include "portal/slots/bridge_tag.h"
#include "portal/script/js_literal.h"

namespace page_commands {

namespace {

QString dq(const QString& text) { return js_literal(text, u'"'); }
QString sq(const QString& text) { return js_literal(text, u'\''); }

// The name is inserted unescaped, so it must be a fixed event name such as "focus"; bubbling lets
// handlers on ancestors see the event.
QString event_of(const char* name) {
  return QStringLiteral("new Event(\"%1\", { \"bubbles\": true })").arg(QLatin1String(name));
}

QString by_selector(const QString& selector) {
  return QStringLiteral("document.querySelector(") + dq(selector) + QStringLiteral(")");
}

QString by_id(const QString& element_id) {
  return QStringLiteral("document.getElementById(") + dq(element_id) + QStringLiteral(")");
}

// The variable name is inserted as code, not as a literal; the result is an array of every element
// whose attribute equals the value exactly.
QString find_by_attribute(const QString& variable, const QString& attribute, const QString& attribute_value) {
  return QStringLiteral("var ") + variable + QStringLiteral("=getElementsWithAttributeValue(") + dq(attribute) +
         QStringLiteral(",") + dq(attribute_value) + QStringLiteral("); ");
}

// Focus, value, input, change, blur on the element `element`: the order in
// which a person filling the field would make the page see it.
QStringList five_step_fill(const QString& element, const QString& value) {
  // An empty value yields no pieces, so the field keeps what it held and no events fire.
  if (value.isEmpty()) return {};
  return {element + QStringLiteral(".dispatchEvent(") + event_of("focus") + QStringLiteral(")"),
          element + QStringLiteral(".value=") + dq(value),
          element + QStringLiteral(".dispatchEvent(") + event_of("input") + QStringLiteral(")"),
          element + QStringLiteral(".dispatchEvent(") + event_of("change") + QStringLiteral(")"),
          element + QStringLiteral(".dispatchEvent(") + event_of("blur") + QStringLiteral(")")};
}

// The C locale is used, so " 2.5 " reads as 2.5 after trimming while "2,5" is no number.
std::optional<double> read_bound(const QString& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(trim_spaces(text), &ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

// The three kinds differ in their leading digit, so answers of the three readers for one slot and
// id stay apart.
QString premium_tag(int slot, int id) { return portal::msg_tag(slot, QStringLiteral("oc"), QString::number(id)); }
QString premium2_tag(int slot, int id) { return portal::msg_tag(slot, QStringLiteral("2oc"), QString::number(id)); }
QString premium3_tag(int slot, int id) { return portal::msg_tag(slot, QStringLiteral("3oc"), QString::number(id)); }
// Built directly rather than through msg_tag and with no id: slot 2 gives "match_2_mat_".
QString match_tag(int slot) { return QStringLiteral("match_%1_mat_").arg(slot); }

// Put at the head of each attribute-based piece, so every such piece defines the function before
// calling it; matching is by strict equality over all elements in document order.
QString attribute_finder() {
  return QStringLiteral(
      "function getElementsWithAttributeValue(attribute, value) {return "
      "[].slice.call(document.getElementsByTagName('*')).filter(elem => elem.getAttribute(attribute) === value);} ");
}

// Uses the element's own click() when it has one, otherwise dispatches a synthetic bubbling,
// cancelable mouse click.
QString click_code() {
  return QStringLiteral(
      "if (anchorObj.click) {anchorObj.click()} else if(document.createEvent) {"
      "var evt = document.createEvent(\"MouseEvents\");"
      "evt.initMouseEvent(\"click\", true, true, window,0, 0, 0, 0, 0, false, false, false, false, 0, null);"
      "var allowDefault = anchorObj.dispatchEvent(evt);}");
}

// Sends the textContent of x under the tag; the answer arrives later through the bridge, not as
// the piece's result.
QString reading_code(const QString& tag) {
  return QStringLiteral("var testhtml = \"\";testhtml = x.textContent;myextension.sendresulttobrowser(testhtml, ") +
         sq(tag) + QStringLiteral(");");
}

// A select with options A/1 and B/2 answers "A|1|B|2|": every pair ends in "|".
QString option_list_reply(const QString& tag) {
  return QStringLiteral("if (x!=null) { var testhtml = \"\";var i;for (i = 0; i < x.length; i++) {"
                        "testhtml = testhtml + x.options[i].text +\"|\"+ x.options[i].value+ \"|\";}"
                        "} else {var testhtml = \"none\";}myextension.sendresulttobrowser(testhtml, ") +
         sq(tag) + QStringLiteral(")");
}

// A single assignment with no events; the Tab the runner sends afterwards is what the page sees as
// leaving the field.
QStringList qtext(const QString& selector, const QString& value) {
  return {by_selector(selector) + QStringLiteral(".value=") + dq(value)};
}

QStringList idtext(const QString& element_id, const QString& value) { return five_step_fill(by_id(element_id), value); }

QStringList itext(const QString& selector, const QString& value) { return five_step_fill(by_selector(selector), value); }

QStringList attrtext(const QString& variable, const QString& attribute, const QString& attribute_value,
                     const QString& value) {
  if (value.isEmpty()) return {};
  // p heads each of the five pieces, so every piece looks the element up again; anchorObj is the
  // first match.
  const QString p = attribute_finder() + find_by_attribute(QStringLiteral("x"), attribute, attribute_value) +
                    QStringLiteral("var anchorObj=x[0]; ");
  // The vehicle kind's value is the portal's own option value: pick the option
  // that has it, with the third option as the fallback the portals expect.
  const QString set_value =
      variable == QStringLiteral("%rodzaj_poj")
          ? QStringLiteral("var opts = anchorObj.options; anchorObj.selectedIndex = 2; "
                           "for (var opt, j = 0; opt = opts[j]; j++) { if (opt.value == ") +
                sq(value) + QStringLiteral(") { anchorObj.selectedIndex = j; break; }};")
          : QStringLiteral("anchorObj.value=") + dq(value);
  // For "%rodzaj_poj" the set step first selects index 2, then the first option whose value equals
  // the value under loose ==, stopping there.
  return {p + QStringLiteral("anchorObj.dispatchEvent(") + event_of("focus") + QStringLiteral(")"), p + set_value,
          p + QStringLiteral("anchorObj.dispatchEvent(") + event_of("input") + QStringLiteral(")"),
          p + QStringLiteral("anchorObj.dispatchEvent(") + event_of("change") + QStringLiteral(")"),
          p + QStringLiteral("anchorObj.dispatchEvent(") + event_of("blur") + QStringLiteral(")")};
}

// One piece; when several options share the text the loop keeps the last one's value, and with no
// match v stays empty. Nothing happens when the selector finds no element.
QStringList select(const QString& option_text, const QString& selector) {
  return {QStringLiteral("var x = document.querySelector(") + sq(selector) +
          QStringLiteral("); if (x!=null) { var testhtml = \"\";var v = \"\";var i;"
                         "for (i = 0; i < x.length; i++) {if (x.options[i].text==") +
          dq(option_text) +
          QStringLiteral(") {v=x.options[i].value;}} x.dispatchEvent(") + event_of("focus") +
          QStringLiteral("); x.value=v; x.dispatchEvent(") + event_of("input") + QStringLiteral("); x.dispatchEvent(") +
          event_of("change") + QStringLiteral("); x.dispatchEvent(") + event_of("blur") + QStringLiteral(");} ")};
}

// Sets checked by property with no events, unlike radioclick, which clicks.
QStringList check(const QString& selector) { return {by_selector(selector) + QStringLiteral(".checked=\"true\";")}; }

// Example: ranges "0:1000|1001:2000", selectors "#a|#b", x 1500: the first range fails, the second
// holds, so "#b". A range without ":" is skipped but keeps its position in the pairing.
std::optional<QString> radio_choice(int x, const QString& ranges, const QString& selectors) {
  const QStringList range_items = ranges.split(u'|');
  const QStringList selector_items = selectors.split(u'|');
  for (qsizetype i = 0; i < range_items.size(); ++i) {
    const QString& range = range_items[i];
    const qsizetype colon = range.indexOf(u':');
    if (colon < 0) continue;
    const std::optional<double> lo = read_bound(range.left(colon));
    const std::optional<double> hi = read_bound(range.mid(colon + 1));
    if (!lo || !hi || x < *lo || x > *hi) continue;
    // Pairing is by position, so a winning range past the end of the selector list gives nothing
    // rather than a later range.
    if (i >= selector_items.size()) return std::nullopt;
    return selector_items[i];
  }
  return std::nullopt;
}

QStringList radioclick(const QString& selector) { return {by_selector(selector) + QStringLiteral(".click();")}; }

QStringList click(const QString& selector) {
  return {QStringLiteral("var anchorObj=") + by_selector(selector) + QStringLiteral("; ") + click_code()};
}

// Clicks only the first element carrying the attribute value.
QStringList attrclick(const QString& attribute, const QString& attribute_value) {
  return {attribute_finder() + find_by_attribute(QStringLiteral("x"), attribute, attribute_value) +
          QStringLiteral("var anchorObj=x[0]; ") + click_code()};
}

QStringList idclick(const QString& element_id) {
  return {QStringLiteral("var anchorObj=") + by_id(element_id) + QStringLiteral("; ") + click_code()};
}

QStringList idfocus(const QString& element_id) { return {by_id(element_id) + QStringLiteral(".focus();")}; }
QStringList focus(const QString& selector) { return {by_selector(selector) + QStringLiteral(".focus();")}; }
QStringList blur(const QString& selector) { return {by_selector(selector) + QStringLiteral(".blur();")}; }

// Two separate pieces, change and then focus, each looking the element up again.
QStringList change(const QString& selector) {
  return {by_selector(selector) + QStringLiteral(".dispatchEvent(") + event_of("change") + QStringLiteral(")"),
          by_selector(selector) + QStringLiteral(".focus();")};
}

QStringList skladka_oc(const QString& selector, const QString& tag) {
  return {QStringLiteral("var x = document.querySelector(") + sq(selector) + QStringLiteral(");") + reading_code(tag)};
}

QStringList attr_skladka_oc(const QString& attribute, const QString& attribute_value, const QString& tag) {
  return {attribute_finder() + find_by_attribute(QStringLiteral("xx"), attribute, attribute_value) +
          QStringLiteral("var x=xx[0]; ") + reading_code(tag)};
}

// The lookup waits 500 ms inside the page, so the piece returns at once and the option list comes
// back later under the tag.
QStringList match(const QString& selector, const QString& tag) {
  return {QStringLiteral("setTimeout(function(){var x = document.querySelector(") + sq(selector) +
          QStringLiteral(");") + option_list_reply(tag) + QStringLiteral("},500);")};
}

}  // namespace page_commands
