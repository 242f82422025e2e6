// The Warta demo calculator's vehicle catalogue: five searchable drop-downs
// (make, production year, fuel, model, type) with fixed element ids. Each
// drop-down is a wrapper "<id>-wrapper" holding its search box "<id>-search"
// and a list of items; an item is picked by pressing the mouse on it, which
// fills the next drop-down a moment later. A click on a search box opens its
// list; a change of the search text hides the items that do not contain it.
// The make select "calculation-vehicle-ie-make-select" mirrors the chosen
// make; "?marka=NAME" in the address starts with that make already chosen.
(function () {
  var PREFIX = 'calculation-vehicle-ie-';
  var NAMES = ['make', 'production-year', 'fuel', 'model', 'type'];
  var ITEM = 'option in ctrl.options | filter:ctrl.selectModel.name:ctrl.searchFilter as optionsFiltered track by option.code';
  var MAKES = {
    'AUDI': ['A3', 'A4', 'A6'],
    'FORD': ['FIESTA', 'FOCUS', 'MONDEO'],
    'OPEL': ['ASTRA', 'CORSA', 'INSIGNIA'],
    'SKODA': ['FABIA', 'OCTAVIA', 'SUPERB'],
    'TOYOTA': ['YARIS', 'COROLLA'],
    'VOLKSWAGEN (VW)': ['GOLF', 'GOLF PLUS'],
    'VOLKSWAGEN': ['POLO', 'GOLF', 'GOLF PLUS', 'PASSAT']
  };
  var FUELS = ['Benzyna', 'Olej napędowy', 'Hybryda benzyna-elektr.', 'Benzyna + LPG'];
  // Engines of each fuel: name, capacity in cm3, power in kW.
  var TYPES = {
    'Benzyna': [['1.0 MPI', 999, 48], ['1.4 TSI', 1395, 110], ['1.6 MPI', 1598, 77], ['2.0 TSI', 1984, 140]],
    'Olej napędowy': [['1.6 TDI', 1598, 85], ['2.0 TDI', 1968, 110]],
    'Hybryda benzyna-elektr.': [['1.8 Hybrid', 1798, 90]],
    'Benzyna + LPG': [['1.6 MPI LPG', 1598, 77]]
  };

  function el(id) { return document.getElementById(PREFIX + id); }
  var makeSelect = el('make-select');
  var chosen = [];

  function items(k) {
    switch (k) {
      case 0: return Object.keys(MAKES);
      case 1: {
        var years = [];
        for (var y = 2025; y >= 2005; --y) years.push(String(y));
        return years;
      }
      case 2: return FUELS;
      case 3: return MAKES[chosen[0]] || [];
      case 4: return (TYPES[chosen[2]] || []).map(function (t) {
        return t[0] + ' j.: ' + t[1] + ' moc: ' + t[2] + ' kW';
      });
    }
    return [];
  }

  function list(k) { return el(NAMES[k] + '-select-wrapper').querySelector('ul'); }
  function box(k) { return el(NAMES[k] + '-select-search'); }

  function fill(k, names) {
    var ul = list(k);
    ul.innerHTML = '';
    var header = document.createElement('li');
    header.className = 'naglowek';
    header.textContent = names.length ? 'wybierz z listy' : 'brak pozycji';
    ul.appendChild(header);
    names.forEach(function (name) {
      var li = document.createElement('li');
      li.setAttribute('ng-repeat', ITEM);
      li.setAttribute('data-option-name', name);
      li.textContent = name;
      li.addEventListener('mousedown', function () { pick(k, name); });
      ul.appendChild(li);
    });
  }

  function pick(k, name) {
    chosen[k] = name;
    chosen.length = k + 1;
    box(k).value = name;
    el(NAMES[k] + '-select-wrapper').classList.remove('otwarta');
    if (k === 0) {
      makeSelect.innerHTML = '';
      makeSelect.appendChild(new Option(name, name, true, true));
    }
    for (var later = k + 1; later < NAMES.length; ++later) {
      fill(later, []);
      box(later).value = '';
    }
    if (k + 1 < NAMES.length) {
      setTimeout(function () { if (chosen[k] === name) fill(k + 1, items(k + 1)); }, 300);
    }
  }

  NAMES.forEach(function (name, k) {
    box(k).addEventListener('click', function () {
      el(name + '-select-wrapper').classList.add('otwarta');
    });
    box(k).addEventListener('change', function () {
      var text = box(k).value.toUpperCase();
      Array.prototype.forEach.call(list(k).querySelectorAll('li[data-option-name]'), function (li) {
        li.hidden = text !== '' && li.getAttribute('data-option-name').toUpperCase().indexOf(text) < 0;
      });
    });
    fill(k, []);
  });
  fill(0, items(0));

  // The registration place: pressed, not clicked, as on the real form.
  ['PL', 'EX'].forEach(function (place) {
    var button = document.getElementById('calculation-vehicle-first-registration-place-select-' + place);
    button.addEventListener('mousedown', function () {
      document.querySelectorAll('.miejsce').forEach(function (b) { b.classList.remove('wybrane'); });
      button.classList.add('wybrane');
    });
  });

  var remembered = new URLSearchParams(location.search).get('marka');
  if (remembered && MAKES[remembered]) pick(0, remembered);

  window.wybranyPojazd = function () { return chosen.slice(); };
})();
