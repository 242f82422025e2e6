#pragma once
#include <QString>
#include <vector>

#include "data/memtable/memtable_fwd.h"
namespace test_support {
class FixtureHttpServer;
}

namespace quote_run_bench {

struct DemoInsurer {
  QString nazwa;
  QString address;  // below the portal server's origin, or a full address
  QString script;
  QString params;       // runner lines: date format, capacity and door ranges
  QString slownik_poj;  // the portal's values of the vehicle kinds
  int premium_delay_ms = 0;  // the portal: from the calculate button to the premium
};

// Five small portals served from `server`: a login page, then a calculator
// with one to three premium variants, one of them answering only after a
// delay.
std::vector<DemoInsurer> builtin_portals(test_support::FixtureHttpServer& server);

// Every insurer folder of `catalogue` (definicja.ini, script.txt), driven
// against the portals of `portals` served from `server`; empty (after a
// message) when the catalogue cannot be read.
std::vector<DemoInsurer> catalogue_portals(const QString& catalogue, const QString& portals,
                                           test_support::FixtureHttpServer& server);

// The quote the agent typed, complete for every demo insurer's checks: a car
// that the demo portals' own vehicle catalogue lists.
void fill_demo_quote(MemTable& tt);

// A program folder whose catalogue holds `n` insurers (the portals taken in
// turn, each copy under its portal's name, so the same matcher and premium
// rules apply) all ticked, at speed factor 0: the scripts' pauses as written.
bool prepare_program_folder(const QString& dir, int n, const std::vector<DemoInsurer>& portals, const QString& origin);

}  // namespace quote_run_bench
