// Demo vehicle catalogue shared by the demo calculators: chained select lists
// (make, model, version, body). The selects of a page carry data-level="0".."3"
// and data-delay (ms before the list is filled after the previous list
// changed), so each demo portal can be slower or faster than another. A page
// may give a catalogue of its own in window.katalogPojazdow, in the same form
// ({t: text, v: value, c: the entries of the next list}).
(function () {
  function bodies(engines) {
    var out = [];
    [3, 5].forEach(function (doors) {
      engines.forEach(function (e) {
        out.push({t: doors + 'd - ' + e[0] + ' - ' + e[1], v: doors + '-' + e[0] + '-' + e[1]});
      });
    });
    return out;
  }
  function versions(names, engines) {
    return names.map(function (name, i) { return {t: name, v: 'w' + (i + 1), c: bodies(engines)}; });
  }
  var PETROL = [[999, 70], [1395, 110], [1498, 110], [1598, 77], [1984, 140]];
  var DIESEL = [[1598, 85], [1968, 110], [1995, 140], [2143, 125]];
  var ALL = PETROL.concat(DIESEL);
  function model(name, value) {
    return {t: name, v: value, c: versions(['Podstawowa', 'Komfort', 'Sport'], ALL)};
  }
  var CATALOGUE = window.katalogPojazdow || [
    {t: 'ALFA ROMEO', v: 'AR', c: [model('Giulia', 'AR1'), model('Stelvio', 'AR2')]},
    {t: 'AUDI', v: 'AU', c: [model('A3', 'AU1'), model('A4', 'AU2'), model('A6', 'AU3')]},
    {t: 'BMW', v: 'BM', c: [model('Seria 1', 'BM1'), model('Seria 3', 'BM3'), model('X5', 'BM5')]},
    {t: 'FIAT', v: 'FI', c: [model('Panda', 'FI1'), model('Tipo', 'FI2'), model('500', 'FI3')]},
    {t: 'FORD', v: 'FO', c: [model('Fiesta', 'FO1'), model('Focus', 'FO2'), model('Mondeo', 'FO3')]},
    {t: 'HYUNDAI', v: 'HY', c: [model('i20', 'HY1'), model('i30', 'HY2'), model('Tucson', 'HY3')]},
    {t: 'KIA', v: 'KI', c: [model('Ceed', 'KI1'), model('Sportage', 'KI2')]},
    {t: 'MERCEDES-BENZ', v: 'MB', c: [model('A-Klasa', 'MB1'), model('C-Klasa', 'MB2'), model('E-Klasa', 'MB3')]},
    {t: 'OPEL', v: 'OP', c: [model('Astra', 'OP1'), model('Corsa', 'OP2'), model('Insignia', 'OP3')]},
    {t: 'RENAULT', v: 'RE', c: [model('Clio', 'RE1'), model('Megane', 'RE2')]},
    {t: 'SKODA', v: 'SK', c: [model('Fabia', 'SK1'), model('Octavia', 'SK2'), model('Superb', 'SK3')]},
    {t: 'TOYOTA', v: 'TO', c: [model('Yaris', 'TO1'), model('Corolla', 'TO2'), model('RAV4', 'TO3')]},
    {t: 'VOLKSWAGEN', v: 'VW', c: [model('Polo', 'VW1'), model('Golf', 'VW2'), model('Golf Plus', 'VW3'), model('Passat', 'VW4')]},
    {t: 'VOLVO', v: 'VO', c: [model('V40', 'VO1'), model('XC60', 'VO2')]}
  ];

  var levels = Array.prototype.slice.call(document.querySelectorAll('select[data-level]'));
  levels.sort(function (a, b) { return a.getAttribute('data-level') - b.getAttribute('data-level'); });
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
    sel.addEventListener('change', function () {
      for (var later = k + 1; later < levels.length; ++later) fill(later, []);
      if (k + 1 >= levels.length) return;
      var value = sel.value;
      var node = shown[k].filter(function (item) { return item.v === value; })[0];
      var delay = parseInt(levels[k + 1].getAttribute('data-delay'), 10) || 0;
      setTimeout(function () {
        if (sel.value === value) fill(k + 1, node ? node.c : []);
      }, delay);
    });
  });
  if (levels.length > 0) fill(0, CATALOGUE);
  for (var k = 1; k < levels.length; ++k) fill(k, []);
})();
