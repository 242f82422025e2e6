// The demo Wiener catalogue: make (on the page from the start), production
// year, fuel, capacity range, model and version. A model reads
// "NAME (capacity ccm, powerKW)"; the version list starts with a placeholder.
(function () {
  // Engines of a model: name, fuel code, capacity in cm3, power in kW.
  var MAKES = [
    {t: 'AUDI', v: 'A1', from: 2008, models: [
      {t: 'A3', trims: ['Attraction', 'Ambiente'], engines: [['1.4 TFSI', '2', 1395, 92], ['2.0 TDI', '8', 1968, 110]]}]},
    {t: 'FORD', v: 'F1', from: 2005, models: [
      {t: 'Focus', trims: ['Trend', 'Titanium'], engines: [['1.6 Ti-VCT', '2', 1596, 77], ['1.6 Ti-VCT', '6', 1596, 77]]}]},
    {t: 'SKODA', v: 'S1', from: 2005, models: [
      {t: 'Fabia', trims: ['Active', 'Ambition'], engines: [['1.0 MPI', '2', 999, 55], ['1.4 TDI', '8', 1422, 66]]},
      {t: 'Octavia', trims: ['Active', 'Ambition', 'Style'],
       engines: [['1.4 TSI', '2', 1395, 110], ['1.6 MPI', '2', 1598, 81], ['1.6 MPI', '2', 1598, 77],
                 ['1.6 TDI', '8', 1598, 85], ['2.0 TDI', '8', 1968, 110]]},
      {t: 'Superb', trims: ['Ambition', 'L&K'], engines: [['2.0 TDI', '8', 1968, 140]]}]},
    {t: 'TOYOTA', v: 'T1', from: 2007, models: [
      {t: 'Corolla', trims: ['Active', 'Comfort'], engines: [['1.6 VVT-i', '2', 1598, 97], ['1.8 Hybrid', '3', 1798, 90]]}]},
    {t: 'VOLKSWAGEN', v: 'V1', from: 2005, models: [
      {t: 'Golf', trims: ['Trendline', 'Comfortline'], engines: [['1.6 TDI', '8', 1598, 77], ['1.4 TSI', '2', 1395, 92]]}]}
  ];
  var FUELS = [{t: 'Benzyna', v: '2'}, {t: 'Benzyna + LPG', v: '6'}, {t: 'Hybryda', v: '3'}, {t: 'Diesel', v: '8'},
               {t: 'Elektryczny', v: '10'}];
  var RANGES = [{t: '0 - 1000', v: '1', low: 0, high: 1000}, {t: '1001 - 1400', v: '2', low: 1001, high: 1400},
                {t: '1401 - 1600', v: '3', low: 1401, high: 1600}, {t: '1601 - 2000', v: '4', low: 1601, high: 2000},
                {t: '2001 - 3000', v: '5', low: 2001, high: 3000}];

  function find(list, value) {
    return list.filter(function (item) { return item.v === value; })[0];
  }

  // The models of a make for a fuel and a capacity range: one entry per engine.
  function models(make, fuel, range) {
    var out = [];
    make.models.forEach(function (m, i) {
      m.engines.forEach(function (e, j) {
        if (e[1] !== fuel || e[2] < range.low || e[2] > range.high) return;
        out.push({t: m.t.toUpperCase() + ' (' + e[2] + ' ccm, ' + e[3] + 'KW)', v: make.v + '-' + i + '-' + j,
                  model: m, engine: e});
      });
    });
    return out;
  }

  function items(k, chosen) {
    if (k === 0) return MAKES;
    var make = find(MAKES, chosen[0]);
    if (!make || chosen[k - 1] === '') return [];
    switch (k) {
      case 1: {
        var years = [];
        for (var y = 2025; y >= make.from; --y) years.push({t: String(y), v: String(y)});
        return years;
      }
      case 2:
        return FUELS;
      case 3:
        return RANGES;
      case 4:
        return models(make, chosen[2], find(RANGES, chosen[3]));
      case 5: {
        var entry = find(models(make, chosen[2], find(RANGES, chosen[3])), chosen[4]);
        if (!entry) return [];
        return entry.model.trims.map(function (trim, i) {
          return {t: entry.engine[0] + ' ' + trim, v: chosen[4] + '-' + i};
        });
      }
    }
    return [];
  }

  var ids = ['wMarka', 'wRok', 'wPaliwo', 'wPojemnosc', 'wModel', 'wWersja'];
  ListyZalezne(ids.map(function (id) { return document.getElementById(id); }), items);
})();
