#pragma once
#include <QStringList>

namespace quote {

// The five fuel names of the program, in the order the fuel drop-down lists
// them. The quote's `paliwo` is free text: these are offered, not enforced.
inline QStringList fuel_names() {
  return {QStringLiteral("benzyna"), QStringLiteral("benzyna/gaz"), QStringLiteral("benzyna/elektryczny"),
          QStringLiteral("diesel"), QStringLiteral("elektryczny")};
}

}  // namespace quote
