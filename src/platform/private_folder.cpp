/*
 * Creates a nested folder one level at a time with owner-only permissions. After each level it
 * checks that a folder stands there, so a file in the way stops the whole walk.
 */
#include "platform/private_folder.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_paths.h"

namespace platform {

bool make_private_folder(const QString& base, const QString& relative) {
  QString path = base;
  bool first = true;
  // SkipEmptyParts makes "cef//cache" and a leading or trailing "/" act like "cef/cache". An empty
  // `relative` creates nothing and gives true.
  for (const QString& level : relative.split(u'/', Qt::SkipEmptyParts)) {
    path = join_path(path, level);
    const QByteArray name = QFile::encodeName(path);
    // The explicit chmod is needed because mkdir's mode is narrowed by the umask.
    if (::mkdir(name.constData(), S_IRWXU) == 0) {
      ::chmod(name.constData(), S_IRWXU);  // whatever the umask
    } else if (errno != EEXIST) {
      return false;
    }
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Only the first level, and only when this user owns it, is narrowed to 0700. Deeper levels
    // that already existed keep their modes.
    if (first && st.st_uid == ::geteuid() && (st.st_mode & 0777) != S_IRWXU) ::chmod(name.constData(), S_IRWXU);
    first = false;
  }
  return true;
}

}  // namespace platform
