#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
QString& dir_slot() {
  static QString dir;
  return dir;
}
}  // namespace

QString program_dir() {
  QString& dir = dir_slot();
  if (dir.isEmpty() && QCoreApplication::instance())
    dir = QCoreApplication::applicationDirPath();
  return dir;
}

void set_program_dir(const QString& dir) {
  QString clean = QDir::cleanPath(dir);
  dir_slot() = clean;
}

QString join_path(const QString& dir, const QString& name) {
  QString clean_name = name;
  while (clean_name.startsWith('/')) clean_name.remove(0, 1);
  // No folder is no folder: "" + "/" + name would land the file in the file
  // system's root (and the browser cache wipe would run there).
  if (dir.isEmpty()) return clean_name;
  if (dir.endsWith('/')) return dir + clean_name;
  return dir + '/' + clean_name;
}

QString app_path(const QString& name) { return join_path(program_dir(), name); }

}  // namespace platform
