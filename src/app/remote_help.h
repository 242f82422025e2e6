#pragma once
#include <QString>

inline constexpr const char* kRemoteHelpFileName = "pomoc_zdalna_Quilby.exe";

// Starts the remote-help program from the program folder when it is there and
// executable by us; started directly, without a shell and without arguments.
// Returns false (and does nothing) otherwise.
bool start_remote_help(const QString& program_folder);
