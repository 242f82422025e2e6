/*
 * Holds the update check's rules that need no network. It reads the major version from the
 * program's own version text and from the site's offer, splits and validates the version page, and
 * compares majors. It also builds the installer's command line and turns download byte counts into
 * a percentage.
 */
#include "services/update_version.h"

#include <limits>

#include "data/text_routines.h"
#include "platform/decimal_digits.h"

namespace services {

int current_major(const QString& version_text) {
  bool ok = false;
  const int major = text_before_char(version_text, u'.').toInt(&ok);
  return ok ? major : 0;
}

bool is_version_text(const QString& text) {
  bool digit = false;
  // Any character other than an ASCII digit or a dot rejects the text at once. An empty text
  // returns false because no digit was seen.
  for (const QChar c : text) {
    if (platform::is_ascii_digit(c))
      digit = true;
    else if (c != u'.')
      return false;
  }
  return digit;
}

VersionPage parse_version_page(const QString& body) {
  QString rest = body;
  VersionPage page;
  page.offered = take_token(rest, u'|');
  page.link = rest;  // take_token has trimmed its blanks
  // A version part with any other character discards the whole page, link included.
  if (!is_version_text(page.offered)) return VersionPage{};
  return page;
}

int offered_major(const QString& offered) {
  // The run of digits at the very start; 0 when there is none.
  return static_cast<int>(platform::read_digits(text_before_char(offered, u'.'), std::numeric_limits<int>::max()));
}

bool should_update(int current, int offered) { return offered > current; }

QStringList installer_args(const QString& program_dir) {
  QString dir = program_dir;
  // The slash is added only when missing: "C:/Prog" becomes "C:/Prog/", and "C:/Prog/" is kept as
  // it is.
  if (!dir.endsWith(u'/')) dir += u'/';
  return {QStringLiteral("/DIR=") + dir, QStringLiteral("/SILENT"), QStringLiteral("/NOICONS"),
          QStringLiteral("/NOCANCEL")};
}

std::optional<int> progress_percent(qint64 content_length, qint64 received) {
  if (content_length <= 0) return std::nullopt;
  // The product is taken in qint64 before dividing, so large downloads do not overflow. The result
  // truncates: 199 of 200 bytes gives 99, and 50 of 200 gives 25.
  return static_cast<int>(100 * received / content_length);
}

}  // namespace services
