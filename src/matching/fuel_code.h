#pragma once
#include <QString>

namespace matching {

// The portal's code of the quote's fuel for the insurer named `insurer`
// (exact, case-sensitive). The fuel is looked up by its ASCII lower case
// among the program's five fuel names; without a code for that insurer the
// fuel name comes back unchanged.
QString fuel_code(const QString& fuel, const QString& insurer);

}  // namespace matching
