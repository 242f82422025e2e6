#pragma once
#include <QByteArray>

namespace portal {

// The program's own logo of the default row "Compensa" (150 x 40 PNG), kept
// as a resource so that the insurer list needs no painting.
QByteArray default_logo_png();

}  // namespace portal
