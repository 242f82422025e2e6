// The demo AXA catalogue: make, model, then (once the fuel is chosen, which
// is a field of its own) capacity, power, body and door count, each a select
// whose value the matcher compares; last the versions as radio buttons named
// "version", whose ids carry the version's name after a fixed prefix of
// sixteen characters. The capacities come only some time after the model.
(function () {
  // Engines of a model: name, fuel code, capacity in cm3, power in kW.
  var BODIES = {lif: 'Liftback', kb: 'Kombi', hb: 'Hatchback', sed: 'Sedan'};
  var DOORS = {lif: [5], kb: [5], hb: [3, 5], sed: [4]};
  var MAKES = [
    {t: 'AUDI', v: 'AUD', models: [
      {t: 'A3', v: 'AUD-A3', bodies: ['hb', 'sed'], trims: ['Attraction', 'Ambiente'],
       engines: [['1.4 TFSI', 'E', 1395, 92], ['2.0 TDI', 'O', 1968, 110]]}]},
    {t: 'FORD', v: 'FRD', models: [
      {t: 'Focus', v: 'FRD-FOC', bodies: ['hb', 'kb'], trims: ['Trend', 'Titanium'],
       engines: [['1.6 Ti-VCT', 'E', 1596, 77], ['1.6 Ti-VCT', 'G', 1596, 77]]}]},
    {t: 'SKODA', v: 'SKO', models: [
      {t: 'Fabia', v: 'SKO-FAB', bodies: ['hb', 'kb'], trims: ['Active', 'Ambition'],
       engines: [['1.0 MPI', 'E', 999, 55], ['1.4 TDI', 'O', 1422, 66]]},
      {t: 'Octavia', v: 'SKO-OCT', bodies: ['lif', 'kb'], trims: ['Active', 'Ambition', 'Style'],
       engines: [['1.4 TSI', 'E', 1395, 110], ['1.6 MPI', 'E', 1598, 81], ['1.6 MPI', 'E', 1598, 77],
                 ['1.6 TDI', 'O', 1598, 85], ['2.0 TDI', 'O', 1968, 110]]},
      {t: 'Superb', v: 'SKO-SUP', bodies: ['lif', 'kb'], trims: ['Ambition', 'L&K'],
       engines: [['2.0 TDI', 'O', 1968, 140]]}]},
    {t: 'TOYOTA', v: 'TOY', models: [
      {t: 'Corolla', v: 'TOY-COR', bodies: ['sed', 'hb'], trims: ['Active', 'Comfort'],
       engines: [['1.6 VVT-i', 'E', 1598, 97], ['1.8 Hybrid', 'H', 1798, 90]]}]},
    {t: 'VOLKSWAGEN', v: 'VW', models: [
      {t: 'Golf', v: 'VW-GOL', bodies: ['hb', 'kb'], trims: ['Trendline', 'Comfortline'],
       engines: [['1.6 TDI', 'O', 1598, 77], ['1.4 TSI', 'E', 1395, 92]]}]}
  ];

  var fuel = document.getElementById('carInfoFuel');
  var box = document.getElementById('wersje');

  function find(list, value) {
    return list.filter(function (item) { return item.v === value; })[0];
  }

  function unique(list) {
    var seen = {};
    return list.filter(function (x) {
      if (seen[x]) return false;
      seen[x] = true;
      return true;
    });
  }

  // The engines of the chosen model, fuel, capacity and power (as far as chosen).
  function engines(model, chosen, upTo) {
    return model.engines.filter(function (e) {
      return e[1] === fuel.value && (upTo < 3 || String(e[2]) === chosen[2]) && (upTo < 4 || String(e[3]) === chosen[3]);
    });
  }

  function items(k, chosen) {
    if (k === 0) return MAKES;
    var make = find(MAKES, chosen[0]);
    var model = make && find(make.models, chosen[1]);
    switch (k) {
      case 1:
        return make ? make.models : [];
      case 2:
        if (!model) return [];
        return unique(engines(model, chosen, 2).map(function (e) { return e[2]; }))
            .map(function (c) { return {t: c + ' cm3', v: String(c)}; });
      case 3:
        if (!model || chosen[2] === '') return [];
        return unique(engines(model, chosen, 3).map(function (e) { return e[3]; })).map(function (p) {
          return {t: p + ' kW (' + Math.round(p * 1.359621617) + ' KM)', v: String(p)};
        });
      case 4:
        if (!model || chosen[3] === '') return [];
        return model.bodies.map(function (b) { return {t: BODIES[b], v: b}; });
      case 5:
        if (!model || chosen[4] === '') return [];
        return DOORS[chosen[4]].map(function (d) { return {t: String(d), v: String(d)}; });
    }
    return [];
  }

  function versions() {
    var chosen = lists.map(function (s) { return s.value; });
    var make = find(MAKES, chosen[0]);
    var model = make && find(make.models, chosen[1]);
    if (!model || chosen[5] === '') return;
    var engine = engines(model, chosen, 4)[0];
    if (!engine) return;
    // A first radio without an id, as the portal offers for "another version".
    var html = '<label><input type="radio" name="version" value="INNA"> Inna wersja</label>';
    model.trims.forEach(function (trim, i) {
      var name = engine[0] + ' ' + engine[3] + ' kW ' + trim;
      html += '<label><input type="radio" name="version" id="version-radio-' + i + '-' + name + '" value="' +
              model.v + '-' + i + '"> ' + name + '</label>';
    });
    box.innerHTML = html;
  }

  var ids = ['vehicleMake', 'vehicleModel', 'engineCapacity', 'enginePower', 'bodyType', 'doorsCount'];
  var lists = ids.map(function (id) { return document.getElementById(id); });
  var chain = ListyZalezne(lists, items, {
    changed: function (k) {
      box.innerHTML = '';
      if (k === lists.length - 1) setTimeout(versions, 300);
    }
  });
  fuel.addEventListener('change', function () {
    box.innerHTML = '';
    chain.refill(2);
  });
})();
