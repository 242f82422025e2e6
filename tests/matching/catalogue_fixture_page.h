#pragma once
// A small portal page with chained select lists for the matcher browser
// tests. The lists work as the demo calculators' do, by the demo portals' own
// catalogue script (demo/portals/katalog-pojazdow.js, which the test server
// serves beside the page): the first list is filled at load; a change on list
// k empties the lists after it (placeholder only) and fills list k+1 after
// that list's delay. The page adds a log of every focus, change and blur.
#include <QString>
#include <QStringList>

namespace matching_tests {

// `selects`: the HTML of the select elements, in chain order, each with the
// attribute data-level="k". `catalogue_json`: [{"t":..,"v":..,"c":[..]}, ...].
// `delays_json`: the refill delay of each level in ms, e.g. "[0,200,200,200]".
inline QString chained_select_page(const QString& selects, const QString& catalogue_json, const QString& delays_json) {
  return QStringLiteral(R"HTML(<!DOCTYPE html>
<html lang="pl"><head><meta charset="utf-8"><title>Katalog</title></head><body>
<form id="pojazd">%1</form>
<script>
  window.katalogPojazdow = %2;
  var DELAYS = %3;
  Array.prototype.forEach.call(document.querySelectorAll('select[data-level]'), function (sel) {
    sel.setAttribute('data-delay', DELAYS[sel.getAttribute('data-level')]);
  });
</script>
<script src="/katalog-pojazdow.js"></script>
<script>
  window.__log = [];
  var levels = Array.prototype.slice.call(document.querySelectorAll('select[data-level]'));
  levels.sort(function (a, b) { return a.dataset.level - b.dataset.level; });
  levels.forEach(function (sel, k) {
    ['focus', 'change', 'blur'].forEach(function (type) {
      sel.addEventListener(type, function () { window.__log.push(k + ':' + type + ':' + sel.value); });
    });
  });
  window.pageState = function () {
    return {values: levels.map(function (s) { return s.value; }),
            texts: levels.map(function (s) { return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : ''; }),
            log: window.__log.join(',')};
  };
</script></body></html>)HTML")
      .arg(selects, catalogue_json, delays_json);
}

}  // namespace matching_tests
