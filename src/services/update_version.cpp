#include "services/update_version.h"

#include "data/text_routines.h"

namespace services {

namespace {

// The run of ASCII digits at the very start, saturating like the other
// number readers; 0 when there is none.
int leading_digits(const QString& text) {
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') break;
    value = qMin<qint64>(value * 10 + (c.unicode() - u'0'), 2147483647);
  }
  return static_cast<int>(value);
}

}  // namespace

int current_major(const QString& version_text) {
  bool ok = false;
  const int major = text_before_char(version_text, u'.').toInt(&ok);
  return ok ? major : 0;
}

VersionPage parse_version_page(const QString& body) {
  QString rest = body;
  VersionPage page;
  page.offered = take_token(rest, u'|');
  page.link = rest;  // take_token has trimmed its blanks
  return page;
}

int offered_major(const QString& offered) { return leading_digits(text_before_char(offered, u'.')); }

bool should_update(int current, int offered) { return offered > current; }

QStringList installer_args(const QString& program_dir) {
  QString dir = program_dir;
  if (!dir.endsWith(u'/')) dir += u'/';
  return {QStringLiteral("/DIR=") + dir, QStringLiteral("/SILENT"), QStringLiteral("/NOICONS"),
          QStringLiteral("/NOCANCEL")};
}

std::optional<int> progress_percent(qint64 content_length, qint64 received) {
  if (content_length <= 0) return std::nullopt;
  return static_cast<int>(100 * received / content_length);
}

}  // namespace services
