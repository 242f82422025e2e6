// The demo Concordia catalogue: make, model, capacity (the value is the
// capacity in cm3), number of seats, version ("name, doors d, power kW").
// The empty first option of every list has no text.
(function () {
  // Engines of a model: name, capacity in cm3, power in kW.
  var MAKES = [
    {t: 'AUDI', v: '1001', models: [
      {t: 'A3', v: '1101', seats: [5], doors: [3, 5], engines: [['1.4 TFSI', 1395, 92], ['2.0 TDI', 1968, 110]]},
      {t: 'A4', v: '1102', seats: [5], doors: [4], engines: [['2.0 TDI', 1968, 110], ['2.0 TDI', 1968, 140]]}]},
    {t: 'FORD', v: '1002', models: [
      {t: 'Focus', v: '1201', seats: [5], doors: [3, 5], engines: [['1.6 Ti-VCT', 1596, 77], ['1.6 Ti-VCT', 1596, 92]]},
      {t: 'Galaxy', v: '1202', seats: [5, 7], doors: [5], engines: [['2.0 TDCi', 1997, 110]]}]},
    {t: 'SKODA', v: '1003', models: [
      {t: 'Fabia', v: '1301', seats: [5], doors: [5], engines: [['1.0 MPI', 999, 55], ['1.4 TDI', 1422, 66]]},
      {t: 'Octavia', v: '1302', seats: [5], doors: [5],
       engines: [['1.4 TSI', 1395, 110], ['1.6 MPI', 1598, 81], ['1.6 MPI', 1598, 77], ['2.0 TDI', 1968, 110]]},
      {t: 'Superb', v: '1303', seats: [5], doors: [5], engines: [['2.0 TDI', 1968, 140]]}]},
    {t: 'TOYOTA', v: '1004', models: [
      {t: 'Corolla', v: '1401', seats: [5], doors: [4, 5], engines: [['1.6 VVT-i', 1598, 97], ['1.8 Hybrid', 1798, 90]]}]},
    {t: 'VOLKSWAGEN', v: '1005', models: [
      {t: 'Golf', v: '1501', seats: [5], doors: [3, 5], engines: [['1.6 TDI', 1598, 77], ['2.0 TDI', 1968, 110]]},
      {t: 'Touran', v: '1502', seats: [5, 7], doors: [5], engines: [['1.6 TDI', 1598, 81]]}]}
  ];

  function find(list, value) {
    return list.filter(function (item) { return item.v === value; })[0];
  }

  function items(k, chosen) {
    if (k === 0) return MAKES;
    var make = find(MAKES, chosen[0]);
    var model = make && find(make.models, chosen[1]);
    switch (k) {
      case 1:
        return make ? make.models : [];
      case 2: {
        if (!model) return [];
        var seen = {};
        return model.engines.filter(function (e) {
          if (seen[e[1]]) return false;
          seen[e[1]] = true;
          return true;
        }).map(function (e) { return {t: e[1] + ' cm3', v: String(e[1])}; });
      }
      case 3:
        if (!model || chosen[2] === '') return [];
        return model.seats.map(function (s) { return {t: s + ' miejsc', v: String(s)}; });
      case 4: {
        if (!model || chosen[3] === '') return [];
        var out = [];
        model.engines.forEach(function (e) {
          if (String(e[1]) !== chosen[2]) return;
          model.doors.forEach(function (d) {
            out.push({t: e[0] + ', ' + d + ' d, ' + e[2] + ' kW', v: model.v + '-' + e[1] + '-' + e[2] + '-' + d});
          });
        });
        return out;
      }
    }
    return [];
  }

  var ids = ['c_marka', 'c_model', 'c_pojemnosc', 'c_miejsca', 'c_wersja'];
  ListyZalezne(ids.map(function (id) { return document.getElementById(id); }), items, {placeholder: ''});
})();
