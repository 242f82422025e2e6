// Demo vehicle catalogue of the calculators that ask for the vehicle in seven
// dependent select lists: make, production year, fuel, capacity range,
// doors, model, version. The selects of a page carry data-level="0".."6" and
// data-delay (ms before the list is filled after the previous one changed).
// A version reads "name (doors D, capacity, power KW)".
(function () {
  var MAKES = [
    {t: 'ALFA ROMEO', v: 'AR', models: ['Giulia', 'Stelvio']},
    {t: 'AUDI', v: 'AU', models: ['A3', 'A4', 'A6']},
    {t: 'BMW', v: 'BM', models: ['Seria 1', 'Seria 3', 'X5']},
    {t: 'FIAT', v: 'FI', models: ['Panda', 'Tipo', '500']},
    {t: 'FORD', v: 'FO', models: ['Fiesta', 'Focus', 'Mondeo']},
    {t: 'KIA', v: 'KI', models: ['Ceed', 'Sportage']},
    {t: 'OPEL', v: 'OP', models: ['Astra', 'Corsa', 'Insignia']},
    {t: 'SKODA', v: 'SK', models: ['Fabia', 'Octavia', 'Superb']},
    {t: 'TOYOTA', v: 'TO', models: ['Yaris', 'Corolla', 'RAV4']},
    {t: 'VOLKSWAGEN', v: 'VW', models: ['Polo', 'Golf', 'Golf Plus', 'Passat']}
  ];
  var FUELS = [
    {t: 'Benzyna', v: 'P'}, {t: 'Olej napędowy', v: 'D'}, {t: 'Benzyna + LPG', v: 'PG'},
    {t: 'Hybryda', v: '10'}, {t: 'Elektryczny', v: '17'}
  ];
  var RANGES = [
    {t: 'do 900', v: '1', low: 0, high: 900}, {t: '901 - 1400', v: '2', low: 901, high: 1400},
    {t: '1401 - 1600', v: '3', low: 1401, high: 1600}, {t: '1601 - 2000', v: '4', low: 1601, high: 2000},
    {t: '2001 - 3000', v: '5', low: 2001, high: 3000}
  ];
  var DOORS = [{t: '2/3', v: '3'}, {t: '4/5', v: '5'}];
  // Engines of each fuel: name, capacity in cm3, power in kW.
  var ENGINES = {
    P: [['1.0 MPI', 999, 48], ['1.4 TSI', 1395, 110], ['1.6 MPI', 1598, 77], ['2.0 TSI', 1984, 140]],
    D: [['1.6 TDI', 1598, 85], ['2.0 TDI', 1968, 110]],
    PG: [['1.6 MPI LPG', 1598, 77]],
    '10': [['1.8 Hybrid', 1798, 90]],
    '17': []
  };

  function years() {
    var out = [];
    for (var y = 2025; y >= 2005; --y) out.push({t: String(y), v: String(y)});
    return out;
  }

  function find(list, value) {
    return list.filter(function (item) { return item.v === value; })[0];
  }

  // The entries of list k once the lists before it show `chosen`; nothing
  // while the list before it shows its placeholder.
  function items(k, chosen) {
    var make = find(MAKES, chosen[0]);
    if (!make || chosen[k - 1] === '') return [];
    switch (k) {
      case 1: return years();
      case 2: return FUELS;
      case 3: return RANGES;
      case 4: return DOORS;
      case 5: return make.models.map(function (m, i) { return {t: m, v: make.v + (i + 1)}; });
      case 6: {
        var fuel = chosen[2];
        var range = find(RANGES, chosen[3]);
        var doors = chosen[4];
        return (ENGINES[fuel] || []).filter(function (e) {
          return range && e[1] >= range.low && e[1] <= range.high;
        }).map(function (e) {
          return {t: e[0] + ' (' + doors + 'D, ' + e[1] + ', ' + e[2] + 'KW)', v: chosen[5] + '-' + fuel + '-' + e[1] + '-' + doors};
        });
      }
    }
    return [];
  }

  var levels = Array.prototype.slice.call(document.querySelectorAll('select[data-level]'));
  levels.sort(function (a, b) { return a.getAttribute('data-level') - b.getAttribute('data-level'); });

  function fill(k, list) {
    var sel = levels[k];
    sel.innerHTML = '';
    var placeholder = document.createElement('option');
    placeholder.value = '';
    placeholder.text = '-- wybierz --';
    sel.appendChild(placeholder);
    list.forEach(function (item) {
      var o = document.createElement('option');
      o.value = item.v;
      o.text = item.t;
      sel.appendChild(o);
    });
  }

  function chosen() {
    return levels.map(function (s) { return s.value; });
  }

  levels.forEach(function (sel, k) {
    sel.addEventListener('change', function () {
      for (var later = k + 1; later < levels.length; ++later) fill(later, []);
      if (k + 1 >= levels.length) return;
      var value = sel.value;
      var delay = parseInt(levels[k + 1].getAttribute('data-delay'), 10) || 0;
      setTimeout(function () {
        if (sel.value === value) fill(k + 1, items(k + 1, chosen()));
      }, delay);
    });
  });
  if (levels.length > 0) fill(0, MAKES);
  for (var k = 1; k < levels.length; ++k) fill(k, []);
})();
