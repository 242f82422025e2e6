// The Allianz demo calculator's vehicle catalogue: three drop-downs
// (containers field="vehicle.make", "vehicle.model", "vehicle.version") of
// items of class "option", each its label and its key in "data-value". The
// choice lives in the form's selects "pojazd.marka" (the make's name),
// "pojazd.model" and "pojazd.wersja" (the keys); a change of one fills the
// next drop-down a moment later. The versions follow the fuel chosen. A
// version reads "engine - trim - doors - capacity - power - seats".
(function () {
  var MAKES = [
    {name: 'FIAT', key: 'FI', models: [{name: 'Panda', key: 'FI-PAN'}, {name: 'Tipo', key: 'FI-TIP'}]},
    {name: 'OPEL', key: 'OP', models: [{name: 'Astra', key: 'OP-AST'}, {name: 'Corsa', key: 'OP-COR'}]},
    // A model name holding "|": the model list travels "@"-separated.
    {name: 'SKODA', key: 'SK', models: [{name: 'Fabia', key: 'SK-FAB'}, {name: 'Octavia', key: 'SK-OCT'},
                                        {name: 'Octavia | Combi', key: 'SK-OCK'}, {name: 'Superb', key: 'SK-SUP'}]},
    {name: 'TOYOTA', key: 'TO', models: [{name: 'Yaris', key: 'TO-YAR'}, {name: 'Corolla', key: 'TO-COR'}]},
    {name: 'VOLKSWAGEN', key: 'VW', models: [{name: 'Polo', key: 'VW-POL'}, {name: 'Golf', key: 'VW-GOL'}]}
  ];
  // Engines by fuel: name, capacity in cm3, power in kW, doors, seats. The
  // estate body ("Combi") has only its own engines.
  var ENGINES = {
    BG: [['1.0 TSI', 999, 70, 5, 5], ['1.6 MPI', 1598, 77, 3, 5], ['1.6 MPI', 1598, 77, 5, 5], ['2.0 TSI', 1984, 140, 5, 5]],
    BG_LPG: [['1.6 MPI LPG', 1598, 77, 5, 5]],
    DIESEL: [['1.6 TDI', 1598, 85, 5, 5], ['2.0 TDI', 1968, 110, 5, 5]],
    ELECT: []
  };
  var COMBI = [['1.5 TSI', 1498, 110, 5, 5], ['2.0 TDI', 1968, 110, 5, 5]];
  var DELAY = 300;
  var capacityOf = {};

  function container(field) {
    return document.querySelector('[field="vehicle.' + field + '"] .opcje');
  }
  function select(name) { return document.querySelector('select[name="pojazd.' + name + '"]'); }

  function fill(field, items, target) {
    var box = container(field);
    box.innerHTML = '';
    items.forEach(function (item) {
      var div = document.createElement('div');
      div.className = 'option';
      div.setAttribute('data-value', item.key);
      div.textContent = item.name;
      // A click by hand does what the form does with a choice.
      div.addEventListener('click', function () { choose(target, target === 'marka' ? item.name : item.key); });
      box.appendChild(div);
    });
  }

  function choose(name, value) {
    var s = select(name);
    s.options[0].value = value;
    s.options[0].text = value;
    s.value = value;
    s.dispatchEvent(new Event('change', {bubbles: true}));
  }

  function mark(field, value, byName) {
    Array.prototype.forEach.call(container(field).children, function (div) {
      var own = byName ? div.textContent : div.getAttribute('data-value');
      div.classList.toggle('wybrana', own === value);
    });
  }

  function make() {
    var name = select('marka').value.toUpperCase();
    return MAKES.filter(function (m) { return m.name === name; })[0];
  }

  function versions() {
    var model = select('model').value;
    var engines = model === 'SK-OCK' ? COMBI : (ENGINES[document.getElementById('a_paliwo').value] || []);
    return engines.map(function (e, i) {
      var key = model + '-' + e[1] + '-' + e[2] + '-' + e[3] + 'D';
      capacityOf[key] = e[1];
      var trim = ['Active', 'Ambition', 'Style', 'L&K'][i % 4];
      return {name: e[0] + ' - ' + trim + ' - ' + e[3] + 'D - ' + e[1] + ' - ' + e[2] + ' - ' + e[4], key: key};
    });
  }

  function later(check, then) { setTimeout(function () { if (check()) then(); }, DELAY); }

  select('marka').addEventListener('change', function () {
    var value = select('marka').value;
    mark('make', value, true);
    fill('model', [], 'model');
    fill('version', [], 'wersja');
    document.getElementById('wersja_opis').textContent = '';
    later(function () { return select('marka').value === value; }, function () {
      var m = make();
      fill('model', m ? m.models : [], 'model');
    });
  });
  select('model').addEventListener('change', function () {
    var value = select('model').value;
    mark('model', value, false);
    fill('version', [], 'wersja');
    document.getElementById('wersja_opis').textContent = '';
    later(function () { return select('model').value === value; }, function () { fill('version', versions(), 'wersja'); });
  });
  select('wersja').addEventListener('change', function () {
    var value = select('wersja').value;
    mark('version', value, false);
    var item = container('version').querySelector('[data-value="' + value + '"]');
    document.getElementById('wersja_opis').textContent = item ? item.textContent : '';
  });

  fill('make', MAKES, 'marka');
  fill('model', [], 'model');
  fill('version', [], 'wersja');

  window.wybranaPojemnosc = function () { return capacityOf[select('wersja').value] || 0; };
  // What the drop-downs show as chosen, and the selects' first two options.
  window.wybranyPojazd = function () {
    return ['make', 'model', 'version'].map(function (field) {
      var item = container(field).querySelector('.wybrana');
      return item ? item.textContent : '';
    });
  };
  window.opcjeList = function () {
    return ['marka', 'model', 'wersja'].map(function (name) {
      var s = select(name);
      return s.options[0].value + '|' + s.options[1].value;
    });
  };
})();
