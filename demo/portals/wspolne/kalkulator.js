// Small helpers shared by the demo calculators: reading the form, the age of
// the vehicle by the tariff year, and amounts written the way each demo
// portal shows them. The premiums are made up; they only move a little with
// the quote (engine class, production year, vehicle kind) so that the
// insurers differ.
var Demo = (function () {
  var TARIFF_YEAR = 2025;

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

  // The signed-in agent, remembered by the login page of the same portal.
  function showAgent() {
    show('agent', sessionStorage.getItem('agent') || '');
  }

  // How long after the calculate button the premium shows. Each calculator
  // declares it once, in <meta name="premium-delay-ms">, so that the page and
  // whoever measures a quote run against it read the same number.
  function premiumDelay() {
    var meta = document.querySelector('meta[name="premium-delay-ms"]');
    var ms = meta ? parseInt(meta.getAttribute('content'), 10) : NaN;
    return isNaN(ms) ? 0 : ms;
  }

  return { field: field, number: number, vehicleAge: vehicleAge, round2: round2, amount: amount, show: show,
           showAgent: showAgent, premiumDelay: premiumDelay };
})();
