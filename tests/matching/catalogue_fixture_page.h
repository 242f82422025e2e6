#pragma once
// A small portal page with chained select lists for the matcher browser
// tests: the first list is filled at load; a change on list k empties the
// lists after it (placeholder only) and fills list k+1 after that list's
// delay, as the insurers' calculators do. Every focus/change/blur is logged.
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
  var CATALOGUE = %2;
  var DELAYS = %3;
  window.__log = [];
  var levels = Array.prototype.slice.call(document.querySelectorAll('[data-level]'));
  levels.sort(function (a, b) { return a.dataset.level - b.dataset.level; });
  var shown = [];
  function fill(k, items) {
    var sel = levels[k];
    sel.innerHTML = '';
    var placeholder = document.createElement('option');
    placeholder.value = '';
    placeholder.text = '-- wybierz --';
    sel.appendChild(placeholder);
    (items || []).forEach(function (item) {
      var o = document.createElement('option');
      o.value = item.v;
      o.text = item.t;
      sel.appendChild(o);
    });
    shown[k] = items || [];
  }
  levels.forEach(function (sel, k) {
    ['focus', 'change', 'blur'].forEach(function (type) {
      sel.addEventListener(type, function () { window.__log.push(k + ':' + type + ':' + sel.value); });
    });
    sel.addEventListener('change', function () {
      for (var later = k + 1; later < levels.length; ++later) fill(later, []);
      if (k + 1 >= levels.length) return;
      var node = shown[k].filter(function (item) { return item.v === sel.value; })[0];
      var value = sel.value;
      setTimeout(function () {
        if (sel.value === value) fill(k + 1, node ? node.c : []);
      }, DELAYS[k + 1]);
    });
  });
  fill(0, CATALOGUE);
  for (var k = 1; k < levels.length; ++k) fill(k, []);
  window.pageState = function () {
    return {values: levels.map(function (s) { return s.value; }),
            texts: levels.map(function (s) { return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : ''; }),
            log: window.__log.join(',')};
  };
</script></body></html>)HTML")
      .arg(selects, catalogue_json, delays_json);
}

}  // namespace matching_tests
