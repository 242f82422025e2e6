#pragma once
#include <QString>
#include <QTemporaryDir>

namespace test_support {

// A fresh folder for one test case, removed at its end.
class TempFolder {
 public:
  TempFolder() : dir_(QDir::tempPath() + "/velmaro-test-XXXXXX") {}
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.path() + '/' + name; }

 private:
  QTemporaryDir dir_;
};

// Writes an installation file with the given admin hash and the stores' keys,
// readable by its owner only.
QString write_installation(const QString& folder, const QString& admin_hash);

}  // namespace test_support
