#pragma once
#include <QString>

namespace services {

// An amount as the invoice list shows it: Polish notation with digit groups
// (a no-break space between them) and two decimals, a negative amount in
// parentheses without its sign, and an amount that rounds to zero as a single
// blank: 1234.5 -> "1 234,50", -10 -> "(10,00)", 0 -> " ".
QString format_amount_sections(double amount);

}  // namespace services
