// The TUW demo calculator's vehicle catalogue. The make and the model are
// typed names (inputs "tuw_marka" and "tuw_model"); the lists beside them
// ("tuw_marki", "tuw_modele") show what the catalogue knows, and a change of
// a typed name refills the next list. Doors, fuel, capacity, power and
// version are selects, each filled a moment after the one before it changed.
// Capacity and power options carry the plain number as their value.
(function () {
  var MAKES = {
    'FIAT': ['Panda', 'Tipo'],
    'OPEL': ['Astra', 'Corsa', 'Insignia'],
    'SKODA': ['Fabia', 'Octavia', 'Superb'],
    'TOYOTA': ['Yaris', 'Corolla'],
    'VOLKSWAGEN': ['Polo', 'Golf', 'Passat']
  };
  var DOORS = [{t: '3 drzwi', v: '3'}, {t: '5 drzwi', v: '5'}];
  var FUELS = [
    {t: 'Benzyna', v: 'eurotax.txttabel.00100001'}, {t: 'Olej napędowy', v: 'eurotax.txttabel.00100003'},
    {t: 'Benzyna + LPG', v: 'eurotax.txttabel.00100006'}, {t: 'Hybryda', v: 'eurotax.txttabel.00100013'}
  ];
  // Engines of each fuel: name, capacity in cm3, power in kW. Two engines of
  // almost the same capacity: the first one's power tells them apart.
  var ENGINES = {
    'eurotax.txttabel.00100001': [['1.0 TSI', 999, 70], ['1.4 TSI', 1395, 110], ['1.6 MPI', 1596, 81],
                                  ['1.6 MPI', 1598, 77], ['2.0 TSI', 1984, 140]],
    'eurotax.txttabel.00100003': [['1.6 TDI', 1598, 85], ['2.0 TDI', 1968, 110]],
    'eurotax.txttabel.00100006': [['1.6 MPI LPG', 1598, 77]],
    'eurotax.txttabel.00100013': [['1.8 Hybrid', 1798, 90]]
  };
  var TRIMS = ['Active', 'Ambition', 'Style'];
  var DELAY = 200;

  function el(id) { return document.getElementById(id); }
  var makeInput = el('tuw_marka');
  var modelInput = el('tuw_model');
  var lists = ['tuw_drzwi', 'tuw_paliwo', 'tuw_pojemnosc', 'tuw_moc', 'tuw_wersja'].map(el);

  function fill(select, items) {
    select.innerHTML = '';
    select.appendChild(new Option('-- wybierz --', ''));
    items.forEach(function (item) { select.appendChild(new Option(item.t, item.v)); });
  }

  function clearFrom(k) {
    for (var i = k; i < lists.length; ++i) fill(lists[i], []);
  }

  function later(check, then) {
    setTimeout(function () { if (check()) then(); }, DELAY);
  }

  function typedMake() {
    var name = makeInput.value.trim().toUpperCase();
    return MAKES[name] ? name : null;
  }

  function typedModel() {
    var make = typedMake();
    if (!make) return null;
    var name = modelInput.value.trim().toUpperCase();
    return MAKES[make].filter(function (m) { return m.toUpperCase() === name; })[0] || null;
  }

  function engines() {
    var fuel = lists[1].value;
    return ENGINES[fuel] || [];
  }

  // The versions of the chosen capacity and power.
  function versions() {
    var capacity = lists[2].value;
    var power = lists[3].value;
    var out = [];
    engines().forEach(function (e) {
      if (String(e[1]) !== capacity || String(e[2]) !== power) return;
      TRIMS.forEach(function (trim) { out.push({t: e[0] + ' ' + trim, v: typedModel() + '-' + e[1] + '-' + e[2] + '-' + trim}); });
    });
    return out;
  }

  fill(el('tuw_marki'), Object.keys(MAKES).map(function (m) { return {t: m, v: m}; }));
  fill(el('tuw_modele'), []);
  clearFrom(0);

  // Picking from a list writes the name into its input, as an agent would type it.
  el('tuw_marki').addEventListener('change', function () {
    makeInput.value = el('tuw_marki').value;
    makeInput.dispatchEvent(new Event('change'));
  });
  el('tuw_modele').addEventListener('change', function () {
    modelInput.value = el('tuw_modele').value;
    modelInput.dispatchEvent(new Event('change'));
  });

  makeInput.addEventListener('change', function () {
    var typed = makeInput.value;
    modelInput.value = '';
    fill(el('tuw_modele'), []);
    clearFrom(0);
    later(function () { return makeInput.value === typed; }, function () {
      var make = typedMake();
      fill(el('tuw_modele'), (make ? MAKES[make] : []).map(function (m) { return {t: m, v: m}; }));
    });
  });
  modelInput.addEventListener('change', function () {
    var typed = modelInput.value;
    clearFrom(0);
    later(function () { return modelInput.value === typed; }, function () {
      fill(lists[0], typedModel() ? DOORS : []);
    });
  });
  lists.forEach(function (select, k) {
    select.addEventListener('change', function () {
      var value = select.value;
      clearFrom(k + 1);
      if (k + 1 >= lists.length || value === '') return;
      later(function () { return select.value === value; }, function () {
        switch (k) {
          case 0: fill(lists[1], FUELS); break;
          case 1: {
            var seen = {};
            fill(lists[2], engines().filter(function (e) {
              if (seen[e[1]]) return false;
              seen[e[1]] = true;
              return true;
            }).map(function (e) { return {t: e[1] + ' cm3', v: String(e[1])}; }));
            break;
          }
          case 2:
            fill(lists[3], engines().filter(function (e) { return String(e[1]) === lists[2].value; }).map(function (e) {
              return {t: e[2] + ' kW (' + Math.round(e[2] * 1.359621617) + ' KM)', v: String(e[2])};
            }));
            break;
          case 3: fill(lists[4], versions()); break;
        }
      });
    });
  });

  // What the vehicle form shows: the typed names, then the texts of the lists.
  window.wybranyPojazd = function () {
    return [makeInput.value, modelInput.value].concat(lists.map(function (s) {
      return s.selectedIndex > 0 ? s.options[s.selectedIndex].text : '';
    }));
  };
})();
