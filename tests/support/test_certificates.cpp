/*
 * Runs the project's certificate script once for each authority and keeps the resulting paths in
 * function-local statics, so every caller in one test program shares the same files. Both sets
 * live in subfolders of one shared temporary folder; a failed script leaves ok false.
 */
#include "support/test_certificates.h"

#include <QProcess>
#include <QTemporaryDir>

namespace test_support {

namespace {

TestCertificates make(const QString& folder) {
  TestCertificates made;
  QProcess script;
  script.start(QStringLiteral(VELMARO_DEMO_DIR "/../scripts/make_certificates.sh"), {folder, QStringLiteral("2")});
  // A timeout after 60 seconds, a crash or a nonzero exit returns the defaults, so callers check
  // ok first.
  if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
    return made;
  }
  made.ok = true;
  made.ca_file = folder + QStringLiteral("/ca.pem");
  made.server = {folder + QStringLiteral("/server.pem"), folder + QStringLiteral("/server.key")};
  return made;
}

QTemporaryDir& certificate_folder() {
  static QTemporaryDir dir;
  return dir;
}

}  // namespace

const TestCertificates& test_certificates() {
  // Made on first call only, in a subfolder separate from the untrusted set.
  static const TestCertificates certificates = make(certificate_folder().filePath(QStringLiteral("trusted")));
  return certificates;
}

const TestCertificates& untrusted_certificates() {
  static const TestCertificates certificates = make(certificate_folder().filePath(QStringLiteral("untrusted")));
  return certificates;
}

}  // namespace test_support
