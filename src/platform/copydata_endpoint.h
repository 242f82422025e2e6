#pragma once
#include <QString>

// Where the programs of one desktop user meet for the copy-data exchange: a
// folder of their own inside the user's runtime folder, readable by that
// user alone, with one socket per program ("<name>.sock").
namespace platform {

inline constexpr const char* kCopyDataFolderName = "velmaro-ipc";

// The meeting folder, created (mode 0700) when missing. Empty when there is
// no runtime folder, or when the folder is not a real folder owned by this
// user with no access for anyone else: then no socket is made or used.
QString copydata_folder();

// The socket path of the program `name` in the meeting folder; empty when
// the folder is not usable.
QString copydata_endpoint(const QString& name);

}  // namespace platform
