#pragma once
#include <QString>

namespace test_support {

// A path inside the project's demo/ folder (the supplied catalogue, the demo
// portals), wherever the test file itself sits.
inline QString demo_folder(const QString& sub) {
  return QStringLiteral(VELMARO_DEMO_DIR "/") + sub;
}

}  // namespace test_support
