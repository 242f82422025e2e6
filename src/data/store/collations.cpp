/*
 * Implements the two SQLite collations the store declares as compare callbacks over sized byte
 * ranges, and registers them on a connection. SYSTEMNOCASE folds ASCII letters itself and passes
 * any other UTF-8 to QString's case-insensitive compare. ISO8601 parses both sides into date-time
 * serials and falls back to byte order for texts that are no date-time. Both return only -1, 0 or
 * 1.
 */
#include "data/store/collations.h"

#include <QString>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "data/store/serial_time.h"

namespace store {
namespace {

bool is_ascii(const char* s, int n) {
  for (int i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int sign(int v) { return (v > 0) - (v < 0); }

int bytewise(const char* a, int a_size, const char* b, int b_size) {
  const int n = std::min(a_size, b_size);
  // memcmp is skipped for zero bytes, so an empty text still compares by length alone.
  const int c = n > 0 ? std::memcmp(a, b, static_cast<size_t>(n)) : 0;
  if (c != 0) return sign(c);
  return sign(a_size - b_size);
}

// SQLite passes byte lengths rather than terminated strings, hence the sized compare.
int collate_system_nocase(void*, int a_size, const void* a, int b_size, const void* b) {
  return compare_system_nocase(static_cast<const char*>(a), a_size, static_cast<const char*>(b), b_size);
}

int collate_iso8601(void*, int a_size, const void* a, int b_size, const void* b) {
  return compare_iso8601(static_cast<const char*>(a), a_size, static_cast<const char*>(b), b_size);
}

}  // namespace

int compare_system_nocase(const char* a, int a_size, const char* b, int b_size) {
  if (is_ascii(a, a_size) && is_ascii(b, b_size)) {
    // Same order as the folding compare below gives for ASCII, without
    // decoding: most names and logins are plain ASCII.
    const int n = std::min(a_size, b_size);
    for (int i = 0; i < n; ++i) {
      const char ca = ascii_lower(a[i]);
      const char cb = ascii_lower(b[i]);
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When the texts are equal up to the shorter length, the shorter one sorts first, so "Ab"
    // comes before "abc".
    return sign(a_size - b_size);
  }
  const QString sa = QString::fromUtf8(a, a_size);
  const QString sb = QString::fromUtf8(b, b_size);
  // Mixed or non-ASCII texts are decoded first, so "Ł" and "ł" compare equal.
  return sign(QString::compare(sa, sb, Qt::CaseInsensitive));
}

int compare_iso8601(const char* a, int a_size, const char* b, int b_size) {
  bool a_ok = false;
  bool b_ok = false;
  const double da = serial_time::from_iso_utf8(a, a_size, &a_ok);
  const double db = serial_time::from_iso_utf8(b, b_size, &b_ok);
  if (da < db) return -1;
  if (da > db) return 1;
  // Same serial: a text that is no date-time sorts before a real one, and two
  // such texts order bytewise, so the order stays total.
  if (a_ok != b_ok) return a_ok ? 1 : -1;
  if (!a_ok) return bytewise(a, a_size, b, b_size);
  return 0;
}

bool register_collations(sqlite3* db) {
  if (!db) return false;
  // Both collations are declared SQLITE_UTF8, so the engine hands them UTF-8 text; the result is
  // false if either registration fails.
  return sqlite3_create_collation_v2(db, "SYSTEMNOCASE", SQLITE_UTF8, nullptr, collate_system_nocase, nullptr) ==
             SQLITE_OK &&
         sqlite3_create_collation_v2(db, "ISO8601", SQLITE_UTF8, nullptr, collate_iso8601, nullptr) == SQLITE_OK;
}

}  // namespace store
