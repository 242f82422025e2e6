#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the update check that need no network: which version the site
// offers, whether it is newer, what the installer is told and how far a
// download has come.
namespace services {

// The version page's answer: "version|address".
struct VersionPage {
  QString offered = QStringLiteral("0");  // as sent, not trimmed
  QString link;                           // the installer's address, blanks trimmed
};

// The major version of a "major.minor.release.build" text: its text before
// the first "." read as a whole number (0 when that is no number).
int current_major(const QString& version_text);

// A version text is ASCII digits and dots with at least one digit, nothing
// else: no blank, no line break, no letter. The installer's signature names
// the version, so the text must not be able to carry anything else.
bool is_version_text(const QString& text);

// Splits the page at its first "|"; a page without one is all version text
// and gives no address. A version text that is not one (see
// is_version_text) makes the page one that offers nothing: "0", no address.
VersionPage parse_version_page(const QString& body);

// The leading digits of the offered version before its first "."; 0 when the
// text does not begin with a digit (a blank or a byte-order mark included).
int offered_major(const QString& offered);

// Only a higher major version is an update: 5.9 never replaces 5.2.
bool should_update(int current, int offered);

// The installer's arguments: the program folder (with its closing "/") as
// the target, no questions, no icons, no cancel. One argument each; the
// folder is never quoted, since no shell reads it.
QStringList installer_args(const QString& program_dir);

// The download bar's value, or nothing when the reply gives no length to
// measure by (a chunked reply or one without a length: the bar stays put).
// `content_length` is the reply's declared length, 0 or less when none.
std::optional<int> progress_percent(qint64 content_length, qint64 received);

}  // namespace services
