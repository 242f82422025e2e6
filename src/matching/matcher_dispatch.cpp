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

const std::array<MatcherRow, 13>& matcher_table() {
  static const std::array<MatcherRow, 13> rows = {{
      {"ErgoHestia/MTU", &ErgoHestiaMatcher::instance()},
      {"InterRisk", &CompensaMatcher::interrisk()},
      {"Allianz", &AllianzMatcher::instance()},
      {"TUW", &TuwMatcher::instance()},
      {"Link4", &Link4Matcher::instance()},
      {"AXA", &AxaMatcher::instance()},
      {"Concordia", &ConcordiaMatcher::instance()},
      {"Warta", &WartaMatcher::instance()},
      {"Balcia", &BalciaMatcher::instance()},
      {"Wiener", &WienerMatcher::instance()},
      {"Compensa", &CompensaMatcher::compensa()},
      {"Generali", &GeneraliMatcher::instance()},
      {"Proama", &GeneraliMatcher::instance()},
  }};
  return rows;
}

}  // namespace

const Matcher* matcher_for(const QString& ozn) {
  // "compensa" or "Compensa " run nothing.
  for (const MatcherRow& row : matcher_table()) {
    if (ozn == QLatin1String(row.ozn)) return row.matcher;
  }
  return nullptr;
}

}  // namespace matching
