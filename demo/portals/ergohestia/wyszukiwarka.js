// The ErgoHestia demo calculator's vehicle search: five selects found by
// their "ng-model" (category, production year, make, model, fuel), each
// filled a moment after the one before it changed, then a table of the
// vehicles of the chosen model (narrowed at once by a fuel) with a radio per
// row. The table shows its first rows; the rest come when it is scrolled to
// its end. A row holds make, model, name, body, capacity, power, years, fuel
// and seats.
(function () {
  var NG = 'tplData.euSearchHelper.';
  var SELECTS = ['dependencySelects.category', 'productionYear', 'dependencySelects.mark', 'dependencySelects.model',
                 'dependencySelects.fuel'].map(function (name) {
    return document.querySelector('[ng-model="' + NG + name + '"]');
  });
  var ROW = '(key, vehicle) in tplData.euSearchHelper.vehicles';
  var CATEGORIES = ['Samochód osobowy', 'Motocykl', 'Samochód ciężarowy'];
  var MAKES = {
    FIAT: ['PANDA', 'TIPO'],
    OPEL: ['ASTRA', 'CORSA', 'INSIGNIA'],
    SKODA: ['FABIA', 'KAROQ', 'OCTAVIA', 'SUPERB'],
    TOYOTA: ['YARIS', 'COROLLA'],
    VOLKSWAGEN: ['POLO', 'GOLF', 'PASSAT']
  };
  var FUELS = ['Benzyna', 'Diesel', 'Gaz'];
  // Engines by fuel: name, capacity in cm3, power in kW, seats.
  var ENGINES = {
    Benzyna: [['1.0 TSI', 999, 70, 5], ['1.2 TSI', 1197, 63, 5], ['1.4 TSI', 1395, 110, 5], ['1.5 TSI', 1498, 110, 5],
              ['1.6 MPI', 1598, 81, 5], ['1.6 MPI', 1598, 77, 5], ['2.0 TSI', 1984, 140, 5]],
    Diesel: [['1.6 TDI', 1598, 85, 5], ['2.0 TDI', 1968, 110, 5]],
    Gaz: [['1.6 MPI LPG', 1598, 77, 5]]
  };
  var FIRST_ROWS = 4;
  var DELAY = 200;
  var body = document.getElementById('pojazdy');
  var scroller = document.querySelector('.scrolling-table-wrapper > div:nth-child(1)');
  var rows = [];
  var shownRows = 0;

  function fill(k, texts) {
    var s = SELECTS[k];
    s.innerHTML = '';
    s.appendChild(new Option('-- wybierz --', ''));
    texts.forEach(function (t) { s.appendChild(new Option(t, t)); });
  }

  function text(k) { var s = SELECTS[k]; return s.selectedIndex > 0 ? s.options[s.selectedIndex].text : ''; }

  function years() {
    var out = [];
    for (var y = 2025; y >= 2005; --y) out.push(String(y));
    return out;
  }

  function items(k) {
    switch (k) {
      case 1: return years();
      case 2: return Object.keys(MAKES);
      case 3: return MAKES[text(2)] || [];
      case 4: return FUELS;
    }
    return [];
  }

  function vehicles() {
    var fuel = text(4);
    var out = [];
    (fuel ? [fuel] : FUELS).forEach(function (f) {
      ENGINES[f].forEach(function (e) {
        out.push({name: e[0], capacity: e[1], power: e[2], seats: e[3], fuel: f});
      });
    });
    return out;
  }

  function cell(tr, content) {
    var td = document.createElement('td');
    td.textContent = content;
    tr.appendChild(td);
  }

  function showRows(upTo) {
    for (; shownRows < Math.min(upTo, rows.length); ++shownRows) {
      var v = rows[shownRows];
      var tr = document.createElement('tr');
      tr.setAttribute('ng-repeat', ROW);
      var first = document.createElement('td');
      var radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'pojazd';
      radio.addEventListener('click', (function (chosen) {
        return function () { document.getElementById('pojazd_opis').textContent = text(2) + ' ' + text(3) + ' ' + chosen.name; };
      })(v));
      radio.vehicle = v;
      first.appendChild(radio);
      tr.appendChild(first);
      [text(2), text(3), v.name, 'Hatchback', v.capacity, v.power, '2012-2020', v.fuel, v.seats].forEach(function (c) {
        cell(tr, String(c));
      });
      body.appendChild(tr);
    }
  }

  function showTable(list) {
    body.innerHTML = '';
    document.getElementById('pojazd_opis').textContent = '';
    rows = list;
    shownRows = 0;
    showRows(FIRST_ROWS);
    scroller.scrollTop = 0;
  }

  scroller.addEventListener('scroll', function () {
    if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2) showRows(rows.length);
  });

  SELECTS.forEach(function (s, k) {
    s.addEventListener('change', function () {
      var value = s.value;
      // The fuel only filters the vehicles already found: at once.
      if (k === 4) {
        showTable(vehicles());
        return;
      }
      for (var later = k + 1; later < SELECTS.length; ++later) fill(later, []);
      if (k >= 3) showTable([]);
      if (value === '') return;
      setTimeout(function () {
        if (s.value !== value) return;
        fill(k + 1, items(k + 1));
        if (k >= 3) showTable(vehicles());
      }, DELAY);
    });
  });

  fill(0, CATEGORIES);
  for (var k = 1; k < SELECTS.length; ++k) fill(k, []);

  window.wybranyWiersz = function () {
    var checked = body.querySelector('input:checked');
    return checked ? checked.vehicle : null;
  };
  window.wybranyRok = function () { return parseInt(text(1), 10) || 2010; };
  window.wybranaKategoria = function () { return text(0); };
  window.wybranyPojazd = function () {
    var chosen = window.wybranyWiersz();
    return [0, 1, 2, 3, 4].map(text).concat([chosen ? chosen.name + ' ' + chosen.power + ' kW' : '']);
  };
  window.wierszeTabeli = function () { return body.rows.length; };
})();
