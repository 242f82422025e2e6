#include "platform/copydata_endpoint.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_paths.h"

namespace platform {

namespace {

bool private_folder(const QString& path) {
  struct stat st {};
  if (lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QString copydata_folder() {
  // Qt hands out the runtime folder only when it belongs to this user with
  // mode 0700, making one under /tmp when the session has none.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) return {};
  const QString folder = join_path(runtime, QString::fromLatin1(kCopyDataFolderName));
  const QByteArray native = QFile::encodeName(folder);
  if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  return private_folder(folder) ? folder : QString();
}

QString copydata_endpoint(const QString& name) {
  const QString folder = copydata_folder();
  return folder.isEmpty() ? QString() : join_path(folder, name + QStringLiteral(".sock"));
}

}  // namespace platform
