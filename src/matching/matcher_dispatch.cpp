#include <QString>

#include "matching/balcia_matcher.h"
#include "matching/compensa_matcher.h"
#include "matching/matching_engine.h"

namespace matching {

const Matcher* matcher_for(const QString& ozn) {
  // Exact, case-sensitive names: "compensa" or "Compensa " run nothing.
  // Names whose matcher is not built yet run nothing either.
  if (ozn == QLatin1String("Compensa")) return &CompensaMatcher::compensa();
  if (ozn == QLatin1String("InterRisk")) return &CompensaMatcher::interrisk();
  if (ozn == QLatin1String("Balcia")) return &BalciaMatcher::instance();
  return nullptr;
}

}  // namespace matching
