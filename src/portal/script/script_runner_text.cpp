/*
 * Text tests for the script runner: substring search and the case-sensitive keyword match that
 * picks each line's command.
 */
#include "portal/script/script_runner_text.h"

bool script_contains(const QString& haystack, const QString& needle) {
  // An empty needle counts as absent, whereas QString::contains would report it found.
  return !needle.isEmpty() && haystack.contains(needle, Qt::CaseSensitive);
}

// run_line takes the first row passing this test, so a keyword that is a prefix of another shadows
// it if listed earlier.
bool begins_with_keyword(const QString& line, QStringView keyword) {
  return line.startsWith(keyword, Qt::CaseSensitive);
}
