/*
 * Builds the JavaScript that matchers run in an insurer's tab. list_reader sends each list request
 * to one of ten reader builders. A reader finds an element by id, class name, attribute or
 * selector, gathers field pairs into `testhtml`, and sends that text back under the request's tag.
 * Most readers wrap their body in setTimeout, opened by the reader or by path_head and closed by
 * timer_tail, so the page can fill its lists before they are read. The setters return ordered
 * lists of small pieces that replay the events a user's edit would fire.
 */
#include "matching/matching_scripts.h"

#include "platform/decimal_digits.h"
#include "portal/script/js_literal.h"
#include "portal/script/page_commands.h"

namespace matching::scripts {

namespace {

using Reader = ListRequest::Reader;
using Finder = ListRequest::Finder;

// The literal is delimited by double quotes here and by single quotes in sq; each caller picks the
// one that matches the script text around it.
QString dq(const QString& text) { return js_literal(text, u'"'); }
QString sq(const QString& text) { return js_literal(text, u'\''); }

// Bubbling makes the event reach handlers on ancestors as well. Example:
// ("document.querySelector(\"#a\")", "change") gives
// document.querySelector("#a").dispatchEvent(new Event("change", { "bubbles": true })), with no
// trailing semicolon.
QString event_piece(const QString& finder, const char* event) {
  return finder + QStringLiteral(".dispatchEvent(new Event(\"") + QLatin1String(event) +
         QStringLiteral("\", { \"bubbles\": true }))");
}

QString by_selector(const QString& selector) { return QStringLiteral("document.querySelector(") + dq(selector) + u')'; }
QString by_id(const QString& id) { return QStringLiteral("document.getElementById(") + dq(id) + u')'; }

// Sends whatever the surrounding script holds in `testhtml` at this point, so every reader
// declares that variable before this call.
QString send(const QString& tag) {
  return QStringLiteral("myextension.sendresulttobrowser(testhtml, ") + sq(tag) + u')';
}

// The container of a reader that walks the children of one element.
QString container(const ListRequest& r) {
  // ClassName and Attribute take only the first match ([0]). Selector leaves the switch and
  // reaches the querySelector below, which is also what any other finder value gets.
  switch (r.finder) {
    case Finder::ElementId:
      return by_id(r.target);
    case Finder::ClassName:
      return QStringLiteral("document.getElementsByClassName(") + dq(r.target) + QStringLiteral(")[0]");
    case Finder::Attribute:
      return QStringLiteral("getElementsWithAttributeValue(") + dq(r.target) + u',' + dq(r.attribute_value) +
             QStringLiteral(")[0]");
    case Finder::Selector:
      break;
  }
  return by_selector(r.target);
}

// The head of the readers that answer with element paths: a timer and
// `fullPath`, which names an element from its nearest ancestor with an id
// down to itself ("#id > TAG:nth-child(k) > ..."), so that querySelector
// finds the same element again.
QString path_head() {
  // Opens `setTimeout(function afterTwoSeconds() {` and leaves it open for timer_tail, so the real
  // delay comes from the request, not from the name. Example: the third child DIV of the element
  // with id "main" gives "#main > DIV:nth-child(3)". With no id on any ancestor, the path starts
  // from the root tag, as in "HTML > BODY:nth-child(2) > ...".
  return QStringLiteral(
      "setTimeout(function afterTwoSeconds() {  function fullPath(el){   var names = [];   while "
      "(el.parentNode){     if (el.id){       names.unshift(\"#\"+el.id);       break;     }else{       if "
      "(el==el.ownerDocument.documentElement) names.unshift(el.tagName);       else{         for (var "
      "c=1,e=el;e.previousElementSibling;e=e.previousElementSibling,c++);         "
      "names.unshift(el.tagName+\":nth-child(\"+c+\")\");       }       el=el.parentNode;     }   }   return "
      "names.join(\" > \"); }  ");
}

// Closes the function that the head opened and passes the delay in milliseconds. Example: delay
// "250" gives "},250);", while an empty delay with fallback "1000" gives "},1000);".
QString timer_tail(const ListRequest& r, const char* fallback) {
  return QStringLiteral("},") + delay_or_default(r.delay, QString::fromLatin1(fallback)) + QStringLiteral(");");
}

// Each finder opens a timer function and binds `x`; option_list_reply supplies the answer body,
// and the timer defaults to 500. The Attribute branch puts the attribute_finder definition first,
// so getElementsWithAttributeValue exists when the timer fires.
QString options(const ListRequest& r) {
  QString find;
  switch (r.finder) {
    case Finder::ElementId:
      find = QStringLiteral("setTimeout(function(){var x = document.getElementById(") + sq(r.target) +
             QStringLiteral(");");
      break;
    case Finder::Attribute:
      find = page_commands::attribute_finder() +
             QStringLiteral("setTimeout(function(){var xx=getElementsWithAttributeValue(") + dq(r.target) + u',' +
             dq(r.attribute_value) + QStringLiteral("); var x=xx[0]; ");
      break;
    case Finder::ClassName:
      find = QStringLiteral("setTimeout(function(){var x = ") + container(r) + u';';
      break;
    case Finder::Selector:
      find =
          QStringLiteral("setTimeout(function(){var x = document.querySelector(") + sq(r.target) + QStringLiteral(");");
      break;
  }
  return find + page_commands::option_list_reply(r.tag) + timer_tail(r, "500");
}

// Runs at once, with no timer, and answers "text|value|" per option. Example: options ("Audi",
// "1") and ("BMW", "2") answer "Audi|1|BMW|2|".
QString options_at_once(const ListRequest& r) {
  return QStringLiteral("var x = document.querySelector(") + sq(r.target) +
         QStringLiteral(
             ");var testhtml = \"\";var i;for (i = 0; i < x.length; i++) {"
             "testhtml = testhtml + x.options[i].text +\"|\"+ x.options[i].value+ \"|\";}") +
         send(r.tag) + u';';
}

// Each `r.items` element inside the target gives its `r.name_attribute` and its fullPath. The
// matcher can later pass that path back as a selector to reach the same element.
QString item_paths(const ListRequest& r) {
  return path_head() + QStringLiteral("var el=") + by_selector(r.target) +
         QStringLiteral("; var x = el.querySelectorAll(") + sq(r.items) +
         QStringLiteral(
             ");var i;var testhtml = \"\";for (i = 0; i < x.length; i++) {"
             "testhtml = testhtml + x[i].getAttribute(") +
         dq(r.name_attribute) + QStringLiteral(")+\"|\"+fullPath(x[i])+\"|\";}") + send(r.tag) + timer_tail(r, "1000");
}

// Pairs INPUT i with SPAN i by their position inside the container, answering "span text|input
// path|" for each input.
QString labelled_inputs(const ListRequest& r) {
  return path_head() + QStringLiteral("var x=") + container(r) +
         QStringLiteral(
             "; var ii=x.getElementsByTagName(\"INPUT\"); var ss=x.getElementsByTagName(\"SPAN\"); "
             "var i;var testhtml = \"\";for (i = 0; i < ii.length; i++) {"
             "testhtml = testhtml + ss[i].innerHTML+\"|\"+fullPath(ii[i])+\"|\";}") +
         send(r.tag) + timer_tail(r, "1000");
}

// Works per element of class "row". `t` gathers every P text, each followed by ";". `t1` is
// assigned, not appended, so it holds only the last LABEL text plus ";". A row with no INPUT adds
// nothing. Example: label "Diesel" and P "90 kW" give "Diesel;90 kW;|path of first input|".
QString labelled_rows(const ListRequest& r) {
  return path_head() + QStringLiteral("var x=") + container(r) +
         QStringLiteral(
             "; var rr=x.getElementsByClassName(\"row\"); var i;var testhtml = \"\"; var k; var t=\"\"; "
             "var t1=\"\"; var ii; var ll; var pp; for (i = 0; i < rr.length; i++) { "
             "ii=rr[i].getElementsByTagName(\"INPUT\"); ll=rr[i].getElementsByTagName(\"LABEL\"); "
             "pp=rr[i].getElementsByTagName(\"P\"); t=\"\"; t1=\"\"; "
             "for (k = 0; k < pp.length; k++) { t=t+pp[k].innerHTML+\";\";} "
             "for (k = 0; k < ll.length; k++) { t1=ll[k].innerHTML+\";\";} "
             "if (ii.length>0) {testhtml = testhtml + t1+t+\"|\"+fullPath(ii[0])+\"|\";}} ") +
         send(r.tag) + timer_tail(r, "1000");
}

// The first TD of each row is skipped, and the rest are joined with "#" before the path of the
// row's first INPUT. Example: cells [radio, "1.6", "77 kW"] give "1.6#77 kW#|path|".
QString table_rows(const ListRequest& r) {
  return path_head() + QStringLiteral("var x = document.querySelectorAll(") + sq(r.items) +
         QStringLiteral(
             ");var i;var testhtml = \"\";var ii, tt, j;for (i = 0; i < x.length; i++) {"
             "ii=x[i].getElementsByTagName(\"INPUT\"); tt=x[i].getElementsByTagName(\"TD\"); "
             "var s=\"\"; for (j = 1; j < tt.length; j++) {s=s+tt[j].innerHTML+\"#\"; } "
             "testhtml = testhtml + s+\"|\"+fullPath(ii[0])+\"|\";}") +
         send(r.tag) + timer_tail(r, "1000");
}

// Reads the value of one element immediately and sends it as the whole answer.
QString element_value(const ListRequest& r) {
  return QStringLiteral("var x = document.querySelector(") + sq(r.target) +
         QStringLiteral(");var testhtml = x.value;") + send(r.tag) + u';';
}

// Sends an empty answer only after the delay, so the matcher's next step starts once that time has
// passed.
QString pause_code(const ListRequest& r) {
  return QStringLiteral("setTimeout(function afterTwoSeconds() {var testhtml = \"\";") + send(r.tag) +
         timer_tail(r, "1000");
}

// Answers "id|value|" for every element named `target`, which gives the ids that click_id can act
// on.
QString radios(const ListRequest& r) {
  return QStringLiteral("setTimeout(function afterTwoSeconds() {var x = document.getElementsByName(") + dq(r.target) +
         QStringLiteral(
             ");var i;var testhtml = \"\";for (i = 0; i < x.length; i++) {testhtml = testhtml "
             "+x[i].getAttribute(\"id\")+\"|\"+x[i].getAttribute(\"value\")+\"|\";}") +
         send(r.tag) + timer_tail(r, "1000");
}

// Uses `r.separator` instead of "|" around each field. Inside the first attribute match, every
// class "option" element gives its innerHTML and its data-value.
QString option_items(const ListRequest& r) {
  // The separator character is turned into a JavaScript string literal, so even a quote character
  // can serve as the separator.
  const QString sep = dq(QString(r.separator));
  return QStringLiteral("setTimeout(function afterTwoSeconds() { ") + page_commands::attribute_finder() +
         QStringLiteral("var x=getElementsWithAttributeValue(") + dq(r.target) + u',' + dq(r.attribute_value) +
         QStringLiteral(
             "); var ii=x[0].getElementsByClassName(\"option\"); var i;var testhtml = \"\";"
             "for (i = 0; i < ii.length; i++) {testhtml = testhtml + ii[i].innerHTML+") +
         sep + QStringLiteral("+ii[i].getAttribute(\"data-value\")+") + sep + QStringLiteral(";}") + send(r.tag) +
         timer_tail(r, "1000");
}

}  // namespace

// Only text accepted by platform::strict_digits (with 6 as its bound) is pasted into the script as
// the delay; anything else becomes `fallback`.
QString delay_or_default(const QString& delay, const QString& fallback) {
  return platform::strict_digits(delay, 6) ? delay : fallback;
}

// A reader value outside these cases gives an empty script.
QString list_reader(const ListRequest& request) {
  switch (request.reader) {
    case Reader::Options:
      return options(request);
    case Reader::OptionsAtOnce:
      return options_at_once(request);
    case Reader::ItemPaths:
      return item_paths(request);
    case Reader::LabelledInputs:
      return labelled_inputs(request);
    case Reader::LabelledRows:
      return labelled_rows(request);
    case Reader::TableRows:
      return table_rows(request);
    case Reader::ElementValue:
      return element_value(request);
    case Reader::Pause:
      return pause_code(request);
    case Reader::RadiosByName:
      return radios(request);
    case Reader::OptionItems:
      return option_items(request);
  }
  return QString();
}

// Focus comes before the assignment, and change and blur come after it, so pages that validate on
// those events treat the new value like typed input.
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

// Makes two pieces, for k = 1 and then k = 0. Each rewrites that option's value and text, assigns
// the select's value and fires change. Because the pieces run separately, a select with a single
// option still gets the k = 0 piece when the k = 1 piece fails on a missing option.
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

// The element's click() fires its click handlers, and on a radio button it also checks it.
QStringList click_id(const QString& element_id) {
  return {QStringLiteral("var x=") + by_id(element_id) + QStringLiteral("; x.click();")};
}

// The finder definition sits in the same piece as its call. `index` is inserted as a plain number,
// counted from 0 as selectedIndex is.
QStringList select_index(const QString& attribute, const QString& value, int index) {
  return {page_commands::attribute_finder() + QStringLiteral("var x=getElementsWithAttributeValue(") + dq(attribute) +
          u',' + dq(value) + QStringLiteral("); var anchorObj=x[0]; anchorObj.selectedIndex = ") +
          QString::number(index) + QStringLiteral("; ") +
          QStringLiteral("anchorObj.dispatchEvent(new Event(\"change\", { \"bubbles\": true }))")};
}

QStringList mousedown(const QString& selector) { return {event_piece(by_selector(selector), "mousedown")}; }

// Both pieces look the element up again because each one runs alone. scrollHeight minus
// clientHeight is the furthest scroll offset; for example, 2000 - 500 = 1500.
QStringList scroll_to_end(const QString& selector) {
  const QString d = QStringLiteral("var d = ") + by_selector(selector) + QStringLiteral("; ");
  return {d + QStringLiteral("d.scrollTop = d.scrollHeight - d.clientHeight;"), d + QStringLiteral("d.scroll();")};
}

// The steps run in order: click the box to open it, press the item with mousedown, type the value
// with focus and change, then leave the box by calling blur().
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
