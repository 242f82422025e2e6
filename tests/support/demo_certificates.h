#pragma once
#include <QStringList>

// The invented registration certificates that wait for the demo phone: a
// private car in the newer layout and a company's car in the older one. The
// makes, models and engines are ones every demo portal's catalogue lists, so
// a scanned demo car quotes end to end.
namespace test_support {

// The certificates' fields in the order the demo phone scans them.
QList<QStringList> demo_certificate_fields();

}  // namespace test_support
