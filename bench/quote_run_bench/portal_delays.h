#pragma once
#include <QString>

namespace quote_run_bench {

// How long after the calculate button a demo portal shows its premium. Each
// demo calculator declares it once, as the `delay` of its Demo.calculate({...})
// call, which waits that long before it shows the premiums; the page that
// declares it is looked for in the folder of the portal's address under
// `portals_root`. 0 when no page there declares one.
int declared_premium_delay_ms(const QString& portals_root, const QString& portal_address);

}  // namespace quote_run_bench
