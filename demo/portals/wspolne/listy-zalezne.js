// Dependent select lists of the demo calculators: a change in one list
// empties every list after it and fills the next one a little later, as the
// catalogues of agent portals do.
//
//   ListyZalezne(selects, items, options)
//     selects  the select elements in order; each may carry data-delay (ms
//              between a change of the list before it and its filling)
//     items    function (k, chosen) giving the entries {t, v} of list k for
//              the values chosen in the lists before it (chosen[0..k-1])
//     options  placeholder: the text of the empty first option ("-- wybierz --");
//              none: true leaves the placeholder out;
//              changed: function (k) called when the value of list k was
//              changed (the lists after it are empty then)
//
// It returns {refill: function (k)}, which fills list k again (after its
// delay) from the current choices, for fields outside the chain that change
// what a list offers.
var ListyZalezne = function (selects, items, options) {
  options = options || {};
  var placeholder = options.placeholder === undefined ? '-- wybierz --' : options.placeholder;

  function fill(k, list) {
    var sel = selects[k];
    sel.innerHTML = '';
    if (!options.none) {
      var empty = document.createElement('option');
      empty.value = '';
      empty.text = placeholder;
      sel.appendChild(empty);
    }
    list.forEach(function (item) {
      var o = document.createElement('option');
      o.value = item.v;
      o.text = item.t;
      sel.appendChild(o);
    });
  }

  function chosen() {
    return selects.map(function (s) { return s.value; });
  }

  function clearFrom(k) {
    for (var later = k; later < selects.length; ++later) fill(later, []);
  }

  // Fills list k after its delay, unless the choices before it changed meanwhile.
  function refill(k) {
    if (k >= selects.length) return;
    clearFrom(k);
    var before = chosen().slice(0, k).join('\u0001');
    var delay = parseInt(selects[k].getAttribute('data-delay'), 10) || 0;
    setTimeout(function () {
      var now = chosen();
      if (now.slice(0, k).join('\u0001') !== before) return;
      fill(k, items(k, now));
    }, delay);
  }

  selects.forEach(function (sel, k) {
    sel.addEventListener('change', function () {
      clearFrom(k + 1);
      if (options.changed) options.changed(k);
      if (k + 1 < selects.length) refill(k + 1);
    });
  });
  if (selects.length > 0) fill(0, items(0, []));
  clearFrom(1);
  return { refill: refill };
};
