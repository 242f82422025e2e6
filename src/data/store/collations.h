#pragma once

struct sqlite3;

// The two collations the store tables declare. The engine refuses any
// comparison or ordering on such a column unless the connection has them, so
// every connection registers both before its first statement.
namespace store {

// SYSTEMNOCASE: UTF-8 texts compared without regard to letter case, Polish
// letters included ("Łódź" equals "łÓDŹ").
int compare_system_nocase(const char* a, int a_size, const char* b, int b_size);

// ISO8601: texts compared as the date-times they spell; texts that are no
// date-time count as the zero date (and among themselves compare bytewise).
int compare_iso8601(const char* a, int a_size, const char* b, int b_size);

bool register_collations(sqlite3* db);

}  // namespace store
