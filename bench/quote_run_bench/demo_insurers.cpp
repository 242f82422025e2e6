/*
 * Builds the benchmark's insurers and the quote they are run against. builtin_portals registers a
 * login page and a calculator page per shape on the fixture server and pairs each with a runner
 * script that reads as many premiums as the calculator shows. catalogue_portals instead serves a
 * portals folder and takes its insurers from a catalogue, passing it the server's origin.
 * fill_demo_quote writes the quote into row 0 of a MemTable. prepare_program_folder then writes
 * `n` insurers, cycled from either list, into a catalogue and a wait ini, prefixing relative
 * addresses with the given origin.
 */
#include "demo_insurers.h"

#include <QDate>
#include <QDir>
#include <cstdio>
#include <string>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "portal_delays.h"
#include "support/fixture_http_server.h"

namespace quote_run_bench {

namespace {

// A login page, then a calculator whose premiums appear `delay_ms` after
// "Oblicz" with `variants` premium elements.
std::string builtin_login() {
  // The form submits by GET to kalkulator.html beside it, so the address changes to the calculator
  // page after the login button is clicked.
  return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Logowanie</title></head><body>
<form action="kalkulator.html" method="get"><input id="login" name="l"><input id="haslo" type="password">
<button id="zaloguj" type="submit">Zaloguj</button></form></body></html>)HTML";
}

// `variants` must stay within 1 to 3, as it indexes the three ids. Each pass appends one span as a
// piece of a JavaScript string sum ending in "+ ", which the literal "''" after it closes. For
// 2016 in the year field, variant 0 shows '1 148,00 zł' (100 + 16·3), variant 1 '1 103,00 zł' and
// variant 2 '1 58,00 zł'.
std::string builtin_calculator(int variants, int delay_ms) {
  std::string spans;
  const char* ids[] = {"oc", "oc2", "oc3"};
  for (int i = 0; i < variants; ++i) {
    spans += std::string("'<span id=\"") + ids[i] + "\">' + amount(" + std::to_string(i) + ") + '</span>' + ";
  }
  return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Kalkulator OC</title></head><body>
<input id="nr_rej"><input id="rok"><select id="paliwo"><option>benzyna</option><option>diesel</option></select>
<button id="oblicz">Oblicz</button><div id="wynik"></div>
<script>
function amount(i) {
  var year = parseInt(document.getElementById('rok').value, 10) || 2000;
  return '1 ' + (100 + (year % 50) * 3 - i * 45) + ',00 zł';
}
document.getElementById('oblicz').addEventListener('click', function () {
  setTimeout(function () {
    document.getElementById('wynik').innerHTML = )HTML" +
         spans + R"HTML('';
  }, )HTML" + std::to_string(delay_ms) +
         R"HTML();
});
</script></body></html>)HTML";
}

// Lines are joined by CR LF, the only separator the floor model splits on, and the last line has
// none after it.
QString builtin_script(int variants) {
  QString s = QStringLiteral(
      "objwait[#login]\r\n"
      "idtext[%login,login]\r\n"
      "idtext[%password,haslo]\r\n"
      "click[#zaloguj]\r\n"
      "pagewait[kalkulator]\r\n"
      "objwait[#nr_rej]\r\n"
      "idtext[%nr_rej,nr_rej]\r\n"
      "idtext[%rok_prod,rok]\r\n"
      "select[diesel,#paliwo]\r\n"
      "wait[200]\r\n"
      "click[#oblicz]\r\n"
      "innerwait[#oc]\r\n"
      "skladka_oc[#oc]\r\n");
  // Second and third premium reads are added only when the calculator renders the spans oc2 and
  // oc3.
  if (variants >= 2) s += QStringLiteral("skladka2_oc[#oc2]\r\n");
  if (variants >= 3) s += QStringLiteral("skladka3_oc[#oc3]\r\n");
  s += QStringLiteral("wait[300]");
  return s;
}

}  // namespace

std::vector<DemoInsurer> builtin_portals(test_support::FixtureHttpServer& server) {
  struct Shape {
    const char* name;
    int variants;
    int delay_ms;
  };
  // Delta's 2000 ms premium delay spans several element probes, unlike the others.
  const Shape shapes[] = {{"alfa", 1, 100}, {"beta", 2, 150}, {"gamma", 3, 100}, {"delta", 1, 2000}, {"epsilon", 2, 300}};
  std::vector<DemoInsurer> insurers;
  for (const Shape& shape : shapes) {
    // For "alfa" this gives "/alfa/", so the pages sit at "/alfa/index.html" and
    // "/alfa/kalkulator.html".
    const std::string base = std::string("/") + shape.name + "/";
    server.route_html(base + "index.html", builtin_login());
    server.route_html(base + "kalkulator.html", builtin_calculator(shape.variants, shape.delay_ms));
    // The address stays relative to the server, and params and slownik_poj stay empty.
    insurers.push_back({QString::fromLatin1(shape.name), QString::fromStdString(base + "index.html"),
                        builtin_script(shape.variants), QString(), QString(), shape.delay_ms});
  }
  return insurers;
}

std::vector<DemoInsurer> catalogue_portals(const QString& catalogue, const QString& portals,
                                           test_support::FixtureHttpServer& server) {
  server.serve_folder(QDir(portals).absolutePath());
  QString error;
  const auto entries = portal::read_catalogue(catalogue, QString::fromStdString(server.origin()), &error);
  std::vector<DemoInsurer> insurers;
  // On a failed read the error goes to stderr and the caller gets no insurers.
  if (!entries) {
    std::fprintf(stderr, "quote run bench: %s\n", qPrintable(error));
    return insurers;
  }
  // Each premium delay is read per address from the portals folder rather than from the catalogue.
  for (const portal::CatalogueEntry& e : *entries)
    insurers.push_back({e.nazwa, e.adres, e.Sek, e.Params, e.Slownik_poj, declared_premium_delay_ms(portals, e.adres)});
  return insurers;
}

void fill_demo_quote(MemTable& tt) {
  const std::pair<const char*, const char*> texts[] = {
      {"nazwisko", "Kowalski"}, {"imie", "Jan"},        {"kod", "00-950"},  {"miasto", "Warszawa"},
      {"pesel", "85010112345"}, {"nr_rej", "WX 12345"}, {"marka", "Skoda"}, {"model", "Octavia"},
      {"vin", "TMBJJ7NE0G0123456"}, {"paliwo", "benzyna"}};
  for (const auto& [name, value] : texts) tt.set_value(0, QString::fromLatin1(name), QString::fromUtf8(value));
  tt.set_value(0, u"rodzaj_poj", qint64(1));
  tt.set_value(0, u"rok_prod", qint64(2016));
  tt.set_value(0, u"pojemnosc", qint64(1598));
  tt.set_value(0, u"mockw", 77.0);
  tt.set_value(0, u"drzwi", qint64(5));
  tt.set_value(0, u"przebieg2", qint64(120000));
  // The start date is always the day after the run, whatever day it runs.
  tt.set_value(0, u"data_od", to_serial(QDate::currentDate().addDays(1)));
  tt.set_value(0, u"data1_rej", to_serial(QDate(2016, 4, 12)));
}

// `portals` must not be empty, as k is taken modulo its size: with five portals and n = 7 the
// entries are alfa through epsilon, then alfa and beta again.
bool prepare_program_folder(const QString& dir, int n, const std::vector<DemoInsurer>& portals,
                            const QString& origin) {
  std::vector<portal::CatalogueEntry> entries;
  platform::IniFile ini(portal::wait_ini_path(dir));
  for (int k = 0; k < n; ++k) {
    const DemoInsurer& p = portals[static_cast<size_t>(k) % portals.size()];
    portal::CatalogueEntry e;
    e.nazwa = p.nazwa;
    // A relative address such as "/alfa/index.html" gets the origin in front, while one starting
    // with "http" is kept.
    e.adres = p.address.startsWith(QLatin1String("http")) ? p.address : origin + p.address;
    e.Sek = p.script;
    e.Params = p.params;
    e.Slownik_poj = p.slownik_poj;
    entries.push_back(e);
    // Repeated copies write the same name's keys again, so each name is ticked once with a wait
    // value of 0.
    ini.write_bool(p.nazwa, QString::fromLatin1(portal::kTickKey), true);
    ini.write_int(QString::fromLatin1(portal::kWaitSection), p.nazwa, 0);
  }
  QString error;
  // If the catalogue cannot be written, the ini is never saved.
  if (!portal::write_catalogue(entries, dir + QStringLiteral("/serwery.db"), &error)) {
    std::fprintf(stderr, "quote run bench: %s\n", qPrintable(error));
    return false;
  }
  return ini.save();
}

}  // namespace quote_run_bench
