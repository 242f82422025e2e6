// The Link4 demo calculator's vehicle catalogue: makes and models as radio
// lists (an input and its label in a SPAN), the versions as rows of class
// "row" (the name in the last LABEL, capacity, power and doors in
// paragraphs, a radio). A make's click fills the models a moment later; a
// model's click brings up the fuel select "l4_paliwo"; a fuel fills the
// versions. Some radios carry an id, others none.
(function () {
  var MAKES = [
    {name: 'FIAT', id: 'brand-fiat', models: ['Panda', 'Tipo']},
    {name: 'OPEL', id: '', models: ['Astra', 'Corsa']},
    {name: 'SKODA', id: 'brand-skoda', models: ['Fabia', 'Octavia', 'Superb']},
    {name: 'TOYOTA', id: '', models: ['Yaris', 'Corolla']},
    {name: 'VOLKSWAGEN', id: 'brand-vw', models: ['Polo', 'Golf', 'Passat']}
  ];
  var FUELS = [{t: 'benzyna', v: '1'}, {t: 'olej napędowy', v: '2'}, {t: 'benzyna + gaz', v: '3'},
               {t: 'hybryda', v: '999'}, {t: 'elektryczny', v: '4'}];
  // Versions by fuel code: name, capacity in cm3, power in kW, doors.
  var VERSIONS = {
    '1': [['1.0 TSI Active', 999, 70, 5], ['1.6 MPI Active', 1598, 81, 5], ['1.6 MPI Ambition', 1598, 77, 3],
          ['1.6 MPI Style', 1598, 77, 5], ['2.0 TSI Style', 1984, 140, 5]],
    '2': [['1.6 TDI Ambition', 1598, 85, 5], ['2.0 TDI Style', 1968, 110, 5]],
    '3': [['1.6 MPI LPG', 1598, 77, 5]],
    '999': [['1.8 Hybrid', 1798, 90, 5]],
    '4': []
  };
  var DELAY = 300;
  var brands = document.querySelector('.brands-list.dynamic-list-children');
  var models = document.getElementById('modelPanel');
  var fuelPanel = document.getElementById('fuelPanel');
  var variants = document.getElementById('variantPanel');
  var chosen = {make: '', model: '', version: ''};

  function radios(panel, group, items, onPick) {
    panel.innerHTML = '';
    items.forEach(function (item) {
      var div = document.createElement('div');
      var input = document.createElement('input');
      input.type = 'radio';
      input.name = group;
      if (item.id) input.id = item.id;
      input.addEventListener('click', function () { onPick(item); });
      var span = document.createElement('span');
      span.textContent = item.name;
      div.appendChild(input);
      div.appendChild(span);
      panel.appendChild(div);
    });
  }

  function showVersions(code) {
    variants.innerHTML = '';
    chosen.version = '';
    var header = document.createElement('div');
    header.className = 'row naglowek';
    header.innerHTML = '<label>Wersja</label><p>Pojemność</p><p>Moc</p><p>Drzwi</p>';
    variants.appendChild(header);
    (VERSIONS[code] || []).forEach(function (v) {
      var row = document.createElement('div');
      row.className = 'row';
      row.innerHTML = '<label>' + v[0] + '</label><p>' + v[1] + ' ccm</p><p>' + v[2] + ' kW / ' +
                      Math.round(v[2] * 1.359621617) + ' KM</p><p>' + v[3] + ' drzwi</p>';
      var input = document.createElement('input');
      input.type = 'radio';
      input.name = 'wariant';
      input.addEventListener('click', function () { chosen.version = v[0]; });
      row.appendChild(input);
      variants.appendChild(row);
    });
  }

  function fuelSelect() {
    var select = document.getElementById('l4_paliwo');
    if (select) return select;
    var div = document.createElement('div');
    div.className = 'pole';
    div.innerHTML = '<label for="l4_paliwo">Rodzaj paliwa</label>';
    select = document.createElement('select');
    select.id = 'l4_paliwo';
    select.appendChild(new Option('-- wybierz --', ''));
    FUELS.forEach(function (f) { select.appendChild(new Option(f.t, f.v)); });
    select.addEventListener('change', function () {
      var value = select.value;
      variants.innerHTML = '';
      setTimeout(function () { if (select.value === value) showVersions(value); }, DELAY);
    });
    div.appendChild(select);
    fuelPanel.appendChild(div);
    return select;
  }

  radios(brands, 'marka_k', MAKES, function (make) {
    chosen = {make: make.name, model: '', version: ''};
    models.innerHTML = '';
    variants.innerHTML = '';
    setTimeout(function () {
      if (chosen.make !== make.name) return;
      radios(models, 'model_k', make.models.map(function (m) { return {name: m, id: ''}; }), function (model) {
        chosen.model = model.name;
        chosen.version = '';
        variants.innerHTML = '';
        // The fuel select shows up with the first model chosen.
        setTimeout(function () { fuelSelect().value = ''; }, DELAY);
      });
    }, DELAY);
  });

  window.wybranyPojazd = function () {
    var fuel = document.getElementById('l4_paliwo');
    return [chosen.make, chosen.model, fuel && fuel.selectedIndex > 0 ? fuel.options[fuel.selectedIndex].text : '',
            chosen.version];
  };
})();
