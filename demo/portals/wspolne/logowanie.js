// The sign-in page shared by the demo portals. Each portal's logowanie.html
// loads this script with its own names in data attributes, because the
// catalogue scripts find the fields by each portal's own element ids:
//   data-portal      the insurer's name in the header
//   data-kolor       the portal's colour
//   data-uzytkownik  id and name of the user field
//   data-haslo       id and name of the password field
//   data-przycisk    id of the sign-in button
// Any login is accepted: the user name is kept for the calculator page, which
// shows it, and the button opens the calculator.
(function () {
  var script = document.currentScript;
  var names = script.dataset;
  document.documentElement.style.setProperty('--kolor', names.kolor);

  function element(tag, attributes, text) {
    var e = document.createElement(tag);
    Object.keys(attributes).forEach(function (name) { e.setAttribute(name, attributes[name]); });
    if (text) e.textContent = text;
    return e;
  }

  var header = element('header', {}, 'Portal agenta ' + names.portal + ' - wersja demonstracyjna');
  var form = element('form', {id: 'logowanie', autocomplete: 'off'});
  form.appendChild(element('label', {for: names.uzytkownik}, 'Użytkownik'));
  var user = element('input', {id: names.uzytkownik, name: names.uzytkownik});
  form.appendChild(user);
  form.appendChild(element('label', {for: names.haslo}, 'Hasło'));
  form.appendChild(element('input', {id: names.haslo, name: names.haslo, type: 'password'}));
  var button = element('button', {id: names.przycisk, type: 'button'}, 'Zaloguj');
  form.appendChild(button);
  form.appendChild(element('p', {'class': 'uwaga'},
                           'Strona pokazowa programu Velmaro. Każde dane logowania są przyjmowane.'));
  script.parentNode.insertBefore(header, script);
  script.parentNode.insertBefore(form, script);

  button.addEventListener('click', function () {
    sessionStorage.setItem('agent', user.value);
    location.href = 'kalkulator.html';
  });
})();
