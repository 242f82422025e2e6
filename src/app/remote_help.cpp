/*
 * Launches the remote-help executable found in the program folder as a detached process.
 */
#include "app/remote_help.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/app_paths.h"

bool start_remote_help(const QString& program_folder) {
  const QString path = platform::join_path(program_folder, QString::fromLatin1(kRemoteHelpFileName));
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || !info.isExecutable()) return false;
  // With an empty working directory, the child inherits the caller's.
  return QProcess::startDetached(info.absoluteFilePath(), {}, QString());
}
