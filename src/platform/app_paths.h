#pragma once
#include <QString>

// The program folder is the folder of the executable; every file of the
// program lies there. All paths are built here, from that folder and a plain
// file name, so no caller ever splices separators of its own.
namespace platform {

// The program folder, without a trailing separator. Set once at start from
// the executable's location; tests point it at their own temporary folder.
QString program_dir();
void set_program_dir(const QString& dir);

// program_dir() + "/" + name. `name` may hold "/" for sub-folders ("cef/cache").
QString app_path(const QString& name);

// The same join for an explicit folder, for code that is handed its folder.
// Leading "/" of `name` are dropped; an empty folder gives `name` alone.
QString join_path(const QString& dir, const QString& name);

}  // namespace platform
