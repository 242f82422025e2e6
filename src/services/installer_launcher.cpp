/*
 * Grants the owner read and execute rights on the installer file, then starts it as a detached
 * process; a failed permission change starts nothing.
 */
#include "services/installer_launcher.h"

#include <QFile>
#include <QProcess>

namespace services {

bool ProcessInstallerLauncher::start(const QString& program, const QStringList& arguments, const QString& working_dir) {
  QFile file(program);
  if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner)) return false;
  return QProcess::startDetached(program, arguments, working_dir);
}

}  // namespace services
