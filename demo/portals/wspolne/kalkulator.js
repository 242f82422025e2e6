// What the demo calculators share: the fields every portal asks for, the page
// header with the signed-in agent, the calculate button with the premium
// line, and the tariff with the premiums shown after each portal's delay.
// Each portal's kalkulator.html keeps only what makes it different: its own
// vehicle catalogue, its own fields and how its tariff reads the vehicle.
//
// The builders (header, fields, button, result) stand in for the inline
// script that calls them: the elements take the script's place, so the page
// holds the same elements in the same places as if they were written out
// (a matcher names an element without an id by its place under the nearest
// element with one). One builder to a script. The page loads this file in its
// head, so the builders run while the page is read, before anything waits for
// the form.
//
// The premiums are made up; they only move a little with the quote (engine
// class, production year, vehicle kind) so that the insurers differ.
var Demo = (function () {
  var TARIFF_YEAR = 2025;

  var VEHICLE_KINDS = [['1', 'osobowy'], ['2', 'motocykl'], ['3', 'ciężarowy']];
  var CAPACITY_CLASSES = [['', '-- wybierz --'], ['1', 'do 1400 cm3'], ['2', '1401 - 2000 cm3'],
                          ['3', 'powyżej 2000 cm3']];

  // The fields most calculators have, by element id. A page names them, or
  // gives a field of its own as {id, label, placeholder} or {id, label,
  // options: [[value, text], ...]}; a page's own values for a shared id (a
  // date format, a label) are laid over the shared ones.
  var FIELDS = {
    nazwisko: {label: 'Nazwisko / nazwa'},
    pesel: {label: 'PESEL'},
    kod: {label: 'Kod pocztowy'},
    data_od: {label: 'Początek ochrony', placeholder: 'rrrr-mm-dd'},
    rodzaj: {label: 'Rodzaj pojazdu', options: VEHICLE_KINDS},
    rok_prod: {label: 'Rok produkcji'},
    pojemnosc: {label: 'Pojemność silnika', options: CAPACITY_CLASSES}
  };

  // ------------------------------------------------------------ reading the form

  function field(id) {
    var el = document.getElementById(id);
    return el ? el.value : '';
  }

  function number(id, fallback) {
    var v = parseInt(field(id), 10);
    return isNaN(v) ? fallback : v;
  }

  function vehicleAge(year) {
    return Math.max(0, TARIFF_YEAR - year);
  }

  // The tariff's three engine classes by capacity in cm3.
  function capacityClass(cm3) {
    return cm3 <= 1400 ? 1 : cm3 <= 2000 ? 2 : 3;
  }

  function round2(v) {
    return Math.round(v * 100) / 100;
  }

  // "pl": 1 234,56 zł (no-break spaces); "pln": 1234.56 PLN.
  function amount(v, style) {
    var parts = round2(v).toFixed(2).split('.');
    if (style === 'pln') return parts[0] + '.' + parts[1] + ' PLN';
    return parts[0].replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0') + ',' + parts[1] + '\u00a0zł';
  }

  function show(id, text) {
    var el = document.getElementById(id);
    if (el) el.textContent = text;
  }

  // ------------------------------------------------------------ builders

  function element(tag, attributes, children) {
    var e = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (name) { e.setAttribute(name, attributes[name]); });
    (children || []).forEach(function (c) { e.append(c); });
    return e;
  }

  function standIn(nodes) {
    var script = document.currentScript;
    if (!script || !script.parentNode) throw new Error('Demo: one builder to a script');
    script.replaceWith.apply(script, nodes);
  }

  function fieldRow(spec) {
    var f = Object.assign({}, FIELDS[typeof spec === 'string' ? spec : spec.id],
                          typeof spec === 'string' ? {id: spec} : spec);
    var control;
    if (f.options) {
      control = element('select', {id: f.id}, f.options.map(function (o) {
        return element('option', {value: o[0]}, [o[1]]);
      }));
    } else {
      control = element('input', f.placeholder ? {id: f.id, placeholder: f.placeholder} : {id: f.id});
    }
    return element('div', {'class': 'pole'}, [element('label', {'for': f.id}, [f.label]), control]);
  }

  // The page header: the insurer's name and the agent remembered by the
  // portal's sign-in page.
  function header(portal) {
    var agent = element('span', {id: 'agent'}, [sessionStorage.getItem('agent') || '']);
    standIn([element('header', {}, ['Kalkulator OC - ' + portal + ' (demo) ', agent])]);
  }

  // Rows of fields under headings: a text is a heading, a list holds fields.
  //   Demo.fields('Ubezpieczający', ['nazwisko', 'pesel'], 'Pojazd', ['rodzaj'])
  function fields() {
    var nodes = [];
    Array.prototype.forEach.call(arguments, function (part) {
      if (typeof part === 'string') nodes.push(element('h3', {}, [part]));
      else part.forEach(function (spec) { nodes.push(fieldRow(spec)); });
    });
    standIn(nodes);
  }

  function calculateButton() {
    return element('button', {id: 'oblicz', type: 'button'}, ['Oblicz składkę']);
  }

  // The button alone, for a page that shows its premiums its own way.
  function button() {
    standIn([calculateButton()]);
  }

  // The button and the premium line; `note` names a message beside the
  // premium that the page writes.
  function result(note) {
    var line = element('div', {id: 'wynik'}, ['Składka OC: ', element('span', {id: 'skladka'})]);
    if (note) line.append(element('span', {id: note, 'class': 'komunikat'}));
    standIn([calculateButton(), line]);
  }

  // ------------------------------------------------------------ the tariff

  // base + perClass x engine class + perYear x age + the truck surcharge +
  // extra. By default the class is the capacity class chosen in "pojemnosc",
  // the year the one typed in "rok_prod" and a truck the vehicle kind 3; a
  // portal whose catalogue holds these gives its own readers.
  function premium(t) {
    var engine = t.engineClass ? t.engineClass() : number('pojemnosc', 1);
    var year = t.year ? t.year() : number('rok_prod', 2010);
    var truck = t.isTruck ? t.isTruck() : number('rodzaj', 1) === 3;
    return t.base + engine * t.perClass + vehicleAge(year) * t.perYear + (truck ? t.truck : 0) +
           (t.extra ? t.extra() : 0);
  }

  // The calculate button: clears the premiums shown, works the tariff out at
  // once and shows the premiums `delay` ms later, in the portal's `style`.
  //   tariff    see premium()
  //   outputs   ids of the premium elements (default: the premium line's)
  //   variants  the premiums of the outputs from the tariff's (default: itself)
  //   busy      {id, text}: a message shown while the portal calculates
  //   clear     ids of more texts cleared by a new calculation
  //   then      called with the tariff's premium as each calculation starts
  // A new calculation replaces one still under way.
  function calculate(o) {
    var outputs = o.outputs || ['skladka'];
    var pending = null;
    document.getElementById('oblicz').addEventListener('click', function () {
      clearTimeout(pending);
      outputs.concat(o.clear || []).forEach(function (id) { show(id, ''); });
      if (o.busy) show(o.busy.id, o.busy.text);
      var oc = premium(o.tariff);
      var premiums = o.variants ? o.variants(oc) : [oc];
      pending = setTimeout(function () {
        if (o.busy) show(o.busy.id, '');
        outputs.forEach(function (id, i) { show(id, amount(premiums[i], o.style)); });
      }, o.delay);
      if (o.then) o.then(oc);
    });
  }

  return {field: field, number: number, vehicleAge: vehicleAge, capacityClass: capacityClass, round2: round2,
          amount: amount, show: show, header: header, fields: fields, button: button, result: result,
          premium: premium, calculate: calculate};
})();
