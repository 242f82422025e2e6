/*
 * Maps an insurer name to the one static matcher object of its portal, through a table built on
 * first use. The table has thirteen rows but fewer distinct matchers. Generali and Proama share
 * one matcher. InterRisk and Compensa get two separate objects of `CompensaMatcher`. `matcher_for`
 * is what `MatchingEngine::find_matcher` uses unless a test replaces it.
 */
#include <QString>
#include <array>

#include "matching/allianz_matcher.h"
#include "matching/axa_matcher.h"
#include "matching/balcia_matcher.h"
#include "matching/compensa_matcher.h"
#include "matching/concordia_matcher.h"
#include "matching/ergohestia_matcher.h"
#include "matching/generali_matcher.h"
#include "matching/link4_matcher.h"
#include "matching/matching_engine.h"
#include "matching/tuw_matcher.h"
#include "matching/warta_matcher.h"
#include "matching/wiener_matcher.h"

namespace matching {

namespace {

struct MatcherRow {
  const char* ozn;         // the insurer name, compared exactly and case-sensitively
  const Matcher* matcher;
};

// The matchers by their routine names, one per portal kind; Generali and
// Proama share one.
const Matcher& auto_ergohestia() { return ErgoHestiaMatcher::instance(); }
// `CompensaMatcher` serves two names through two separate accessors, `interrisk()` and
// `compensa()`.
const Matcher& auto_interrisk() { return CompensaMatcher::interrisk(); }
const Matcher& auto_allianz() { return AllianzMatcher::instance(); }
const Matcher& auto_tuw() { return TuwMatcher::instance(); }
const Matcher& auto_link4() { return Link4Matcher::instance(); }
const Matcher& auto_axa() { return AxaMatcher::instance(); }
const Matcher& auto_concordia() { return ConcordiaMatcher::instance(); }
const Matcher& auto_warta() { return WartaMatcher::instance(); }
const Matcher& auto_balcia() { return BalciaMatcher::instance(); }
const Matcher& auto_wiener() { return WienerMatcher::instance(); }
const Matcher& auto_compensa() { return CompensaMatcher::compensa(); }
const Matcher& auto_generali() { return GeneraliMatcher::instance(); }

// The size 13 must equal the number of rows listed, so a new portal means raising it.
const std::array<MatcherRow, 13>& matcher_table() {
  static const std::array<MatcherRow, 13> rows = {{
      {"ErgoHestia/MTU", &auto_ergohestia()},
      {"InterRisk", &auto_interrisk()},
      {"Allianz", &auto_allianz()},
      {"TUW", &auto_tuw()},
      {"Link4", &auto_link4()},
      {"AXA", &auto_axa()},
      {"Concordia", &auto_concordia()},
      {"Warta", &auto_warta()},
      {"Balcia", &auto_balcia()},
      {"Wiener", &auto_wiener()},
      {"Compensa", &auto_compensa()},
      {"Generali", &auto_generali()},
      {"Proama", &auto_generali()},
  }};
  return rows;
}

}  // namespace

// A linear search where the first exact match wins. The returned pointer is to a static object and
// stays valid for the whole program.
const Matcher* matcher_for(const QString& ozn) {
  // "compensa" or "Compensa " run nothing.
  for (const MatcherRow& row : matcher_table()) {
    if (ozn == QLatin1String(row.ozn)) return row.matcher;
  }
  return nullptr;
}

}  // namespace matching
