#pragma once
#include <QString>

namespace platform {

// Makes the folder `relative` (it may hold "/", as "cef/cache") below the
// existing folder `base`, creating every missing level readable by its owner
// only. The first level is made owner-only also when it already exists and
// belongs to this user: what the browser keeps there (portal sessions, site
// storage) is nobody else's business. False when a level cannot be made or
// is not a folder.
bool make_private_folder(const QString& base, const QString& relative);

}  // namespace platform
