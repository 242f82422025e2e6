// Every list reader and page setter of the matchers against a real page: the
// page code runs, answers through the page bridge in the list format, and the
// element paths it sends find the same elements again.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "matching/list_request.h"
#include "matching/page_port.h"
#include "support/browser_test_rig.h"
#include "support/event_loop_wait.h"

using matching::ListRequest;

namespace {

// The tab id every request and probe goes to, and the slot number that ask puts into its tags.
constexpr int kId = 5;
constexpr int kSlot = 1;

// There is one element group for each reader and setter. The script logs each captured event as
// its type plus the target's id, its ng-model or its node name, so the setter test can check the
// order of events.
const char kPage[] = R"HTML(<!DOCTYPE html>
<html lang="pl"><head><meta charset="utf-8"><title>Czytniki</title></head><body>
<select id="marka"><option value="">-- wybierz --</option><option value="sk">Škoda</option><option value="vw&quot;1">VOLKSWAGEN</option></select>
<select ng-model="a.fuel"><option value="">-</option><option value="B">Benzyna</option><option value="D">Diesel</option></select>
<div id="make-wrapper"><input id="make-search"><div><ul>
  <li class="header">Marka</li>
  <li ng-repeat="option in ctrl.options" data-option-name="SKODA" data-check="i1">SKODA</li>
  <li ng-repeat="option in ctrl.options" data-option-name="ŚKODA ŁÓDŹ" data-check="i2">ŚKODA ŁÓDŹ</li>
</ul></div></div>
<div class="brands-list dynamic-list-children">
  <div><input type="radio" data-check="b1"><span>SKODA</span></div>
  <div><input type="radio" id="brand-vw" data-check="b2"><span>VOLKSWAGEN</span></div>
</div>
<div id="variantPanel">
  <div class="row"><label>x</label><label>1.6 TDI</label><p>1598 ccm</p><p>77 kW / 105 KM</p><input type="radio" data-check="v1"></div>
  <div class="row"><label>bez wyboru</label></div>
</div>
<div class="scrolling-table-wrapper"><div style="height:40px;overflow:auto"><table><tbody>
  <tr ng-repeat="(key, vehicle) in list"><td><input type="radio" data-check="r1"></td><td>X</td><td>1.6 16V</td></tr>
  <tr ng-repeat="(key, vehicle) in list"><td><input type="radio" data-check="r2"></td><td>Y</td><td>2.0</td></tr>
</tbody></table><div style="height:400px"></div></div></div>
<input type="radio" name="version" id="ver-comfort-1.6-77kW" value="c"><input type="radio" name="version" value="noid">
<div field="vehicle.model"><div class="option" data-value="m1">Astra</div><div class="option" data-value="m|2">Corsa | F</div></div>
<select id="pusty"></select>
<script>
  window.__log = [];
  ['mousedown', 'change', 'click', 'focus'].forEach(function (type) {
    document.addEventListener(type, function (e) {
      var t = e.target;
      window.__log.push(type + ':' + (t.id || t.getAttribute && t.getAttribute('ng-model') || t.nodeName));
    }, true);
  });
</script>
</body></html>)HTML";

struct ReaderRig {
  ReaderRig() {
    rig.server.route_html("/czytniki.html", kPage);
    rig.add_tab(kId, "Czytniki", rig.server.url("/czytniki.html"), kSlot);
  }

  // Tags take the "msg_<slot>_<kind>_<step>" shape the Link4 test expects. The step counter makes
  // each tag unique, so answer_of finds this request's answer and no earlier one. A timeout
  // returns "<no answer>" so it cannot be mistaken for a reader's legitimate empty answer.
  QString ask(ListRequest r, const QString& kind) {
    r.kind = kind;
    r.step = ++step;
    r.tag = QStringLiteral("msg_%1_%2_%3").arg(kSlot).arg(kind).arg(r.step);
    page.request_list(kId, r);
    if (!rig.wait_for_tag(r.tag)) return QStringLiteral("<no answer>");
    return answer_of(r.tag);
  }

  // The scan returns the first recorded call with the tag, or an empty string if there is none.
  QString answer_of(const QString& tag) const {
    for (const auto& call : rig.calls)
      if (call.tag == tag) return call.value;
    return QString();
  }

  // The "data-check" of the element a path names.
  QString check_of(const QString& path) {
    // The path is wrapped in a JSON array and then indexed with [0]. This turns it into a
    // JavaScript string literal with the quotes inside selectors such as [ng-repeat="..."]
    // escaped. When no element matches, the answer is the text "null".
    const QString tag = QStringLiteral("probe%1").arg(++probes);
    rig.host->run_page_code(
        kId, "var e = document.querySelector(" +
                 QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact)) +
                 "[0]); myextension.sendresulttobrowser(e ? e.getAttribute('data-check') : 'null', '" + tag + "');");
    if (!rig.wait_for_tag(tag)) return QString();
    return answer_of(tag);
  }

  QString eval(const QString& expression) {
    const QString tag = QStringLiteral("eval%1").arg(++probes);
    // String() makes booleans and numbers arrive as text, such as "true".
    rig.host->run_page_code(kId, "myextension.sendresulttobrowser(String(" + expression + "), '" + tag + "');");
    if (!rig.wait_for_tag(tag)) return QString();
    return answer_of(tag);
  }

  // rig is declared before page because page takes rig.host in its initializer, and members are
  // built in declaration order.
  browser_tests::BrowserRig rig;
  matching::ScriptPagePort page{*rig.host};
  int step = 0;
  int probes = 0;
};

// List answers end with "|", so "a|b|" splits into "a", "b" and an empty piece, and the empty
// piece is dropped. Empty fields in the middle are kept.
QStringList fields(const QString& list) {
  QStringList parts = list.split(u'|');
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  return parts;
}

TEST(ListReadersBrowser, EveryReaderAnswersInTheListFormat) {
  ReaderRig r;
  ASSERT_TRUE(r.rig.wait_for_load(r.rig.server.url("/czytniki.html")));

  // Answers come as text|value pairs, each ended by "|". &quot; in the HTML comes back as a plain
  // quote in vw"1. An empty select gives "", and a missing one gives "none".
  EXPECT_EQ(r.ask(matching::read_options("#marka", "", 1, "0"), "mar"), "-- wybierz --||Škoda|sk|VOLKSWAGEN|vw\"1|");
  EXPECT_EQ(r.ask(matching::read_options_by_id("pusty", "", 1, "0"), "mar"), "");
  EXPECT_EQ(r.ask(matching::read_options("#brak", "", 1, "0"), "mar"), "none");
  EXPECT_EQ(r.ask(matching::read_options_by_attribute("ng-model", "a.fuel", "", 1, "0"), "pal"),
            "-||Benzyna|B|Diesel|D|");
  EXPECT_EQ(r.ask(matching::read_options_at_once("#marka", "", 1), "mar"), "-- wybierz --||Škoda|sk|VOLKSWAGEN|vw\"1|");
  EXPECT_EQ(r.ask(matching::ask_value("#marka", "", 1), "spr"), "");
  EXPECT_EQ(r.ask(matching::pause("", 1, "0"), "wait"), "");
  // Radios give their id, or "null" when they have none, followed by their value.
  EXPECT_EQ(r.ask(matching::read_radios("version", "", 1, "0"), "wer"), "ver-comfort-1.6-77kW|c|null|noid|");
  // This reader takes "@" as its separator because the texts and values hold "|".
  EXPECT_EQ(r.ask(matching::read_option_items("field", "vehicle.model", "", 1, u'@', "0"), "mdlallianz"),
            "Astra@m1@Corsa | F@m|2@");

  // Readers that send element paths: every path finds its element again.
  const QString items = r.ask(matching::read_item_paths("#make-wrapper", "[ng-repeat=\"option in ctrl.options\"]",
                                                        "data-option-name", "", 1, "0"),
                              "mar");
  QStringList f = fields(items);
  ASSERT_EQ(f.size(), 4) << items.toStdString();
  EXPECT_EQ(f[0], "SKODA");
  EXPECT_EQ(f[2], "ŚKODA ŁÓDŹ");
  // The path starts from the wrapper's id and counts nth-child from 1. The header li is child 1,
  // so SKODA is LI:nth-child(2).
  EXPECT_EQ(f[1], "#make-wrapper > DIV:nth-child(2) > UL:nth-child(1) > LI:nth-child(2)");
  EXPECT_EQ(r.check_of(f[1]), "i1");
  EXPECT_EQ(r.check_of(f[3]), "i2");

  f = fields(r.ask(
      matching::read_labelled_inputs(ListRequest::Finder::ClassName, "brands-list dynamic-list-children", "", 1, "0"),
      "mar"));
  ASSERT_EQ(f.size(), 4);
  EXPECT_EQ(f[0], "SKODA");
  EXPECT_EQ(r.check_of(f[1]), "b1");
  // An input with an id is named by its id alone, not by a child path.
  EXPECT_EQ(f[3], "#brand-vw");

  f = fields(r.ask(matching::read_labelled_rows("variantPanel", "", 1, "0"), "wer"));
  ASSERT_EQ(f.size(), 2);  // a row without an input is left out
  // The row's first label, "x", is not part of the text. The other labels and paragraphs are
  // joined with ";".
  EXPECT_EQ(f[0], "1.6 TDI;1598 ccm;77 kW / 105 KM;");
  EXPECT_EQ(r.check_of(f[1]), "v1");

  f = fields(r.ask(matching::read_table_rows("[ng-repeat=\"(key, vehicle) in list\"]", "", 1, "0"), "wer"));
  ASSERT_EQ(f.size(), 4);
  // The cells after the radio's cell are joined with "#".
  EXPECT_EQ(f[0], "X#1.6 16V#");
  EXPECT_EQ(r.check_of(f[3]), "r2");
}

TEST(ListReadersBrowser, SettersReachThePage) {
  ReaderRig r;
  ASSERT_TRUE(r.rig.wait_for_load(r.rig.server.url("/czytniki.html")));

  r.page.click_id(kId, "ver-comfort-1.6-77kW");
  r.page.select_index(kId, "ng-model", "a.fuel", 2);
  r.page.mousedown(kId, "#make-wrapper li[data-check=\"i2\"]");
  r.page.scroll_to_end(kId, ".scrolling-table-wrapper > div:nth-child(1)");
  r.page.search_pick(kId, "#make-search", "#make-wrapper > DIV:nth-child(2) > UL:nth-child(1) > LI:nth-child(3)",
                     "ŚKODA");

  EXPECT_EQ(r.eval("document.getElementById('ver-comfort-1.6-77kW').checked"), "true");
  // Index 2 counts the "-" option as 0, so Diesel's value "D" is selected.
  EXPECT_EQ(r.eval("document.querySelector('[ng-model=\"a.fuel\"]').value"), "D");
  // The inner content is 400px high in a 40px box, so scrolling to the end moves scrollTop off 0.
  EXPECT_NE(r.eval("document.querySelector('.scrolling-table-wrapper > div').scrollTop"), "0");
  EXPECT_EQ(r.eval("document.getElementById('make-search').value"), "ŚKODA");
  const QString log = r.eval("window.__log.join(',')");
  EXPECT_TRUE(log.contains("click:ver-comfort-1.6-77kW")) << log.toStdString();
  EXPECT_TRUE(log.contains("change:a.fuel")) << log.toStdString();
  // The first "mousedown:LI" comes from the mousedown call. search_pick then clicks the field,
  // presses the item, focuses the field and fires change, in that order.
  EXPECT_TRUE(log.contains("mousedown:LI,click:make-search,mousedown:LI,focus:make-search,change:make-search"))
      << log.toStdString();
}

}  // namespace
